/*
 * Shows one question of an author's bank in the program's own window, straight from memory.
 * AuthorPreview::open checks the bank, converts it, writes a configuration into a temporary folder
 * and loads the form on a PreviewPlatform rooted there, then fills in the registration and presses
 * its button. The platform's EndProgram comes back through onEnd, which closes and deletes the
 * preview alone.
 */
#include "tools/author/gui/authorpreview.h"

#include "app/mainform.h"
#include "tools/author/core/authorbank.h"
#include "tools/author/core/authorcheck.h"
#include "tools/author/core/testprogram.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dlt {

// Silent while `starting` is true, which open() ends as soon as Load has returned.
void PreviewPlatform::Notify(const QString &text)
{
    if (!starting)
        QtPlatform::Notify(text);
}

void PreviewPlatform::EndProgram()
{
    // The author's window stays: only the preview ends.
    if (onEnd)
        onEnd();
}

// The unique_ptr owns everything until release() at the end, so each early return deletes the
// half-built preview with its folder; the caller gets nullptr and a sentence in *error.
AuthorPreview *AuthorPreview::open(const AuthorBank &authorBank, int question, QSize screen, const PlatformMaker &maker,
                                   QString *error, QObject *parent)
{
    std::unique_ptr<AuthorPreview> preview(new AuthorPreview);
    if (!preview->m_folder.isValid()) {
        *error = u"Временната папка за прегледа не може да бъде създадена."_s;
        return nullptr;
    }
    const QList<AuthorNote> notes = CheckAuthorBank(authorBank);
    for (const AuthorNote &note : notes) {
        if (note.severity == AuthorNote::Severity::Error) {
            *error = u"Поправете първо грешките: "_s + note.sentence;
            return nullptr;
        }
    }
    preview->m_bank = std::make_unique<TestBank>(ToTestBank(authorBank));
    const int count = int(authorBank.questions.size());
    // A number out of range shows the nearest question: of 5 questions, 0 gives 1 and 9 gives 5.
    question = qBound(1, question, count);

    const QString code = authorBank.code.trimmed().toUpper();
    QDir(preview->m_folder.path()).mkpath(u"TEST"_s);
    QFile file(preview->m_folder.filePath(u"TEST/"_s + code + u".CFG"_s));
    const QByteArray bytes = PreviewConfigFile(code, count, question);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        *error = u"Настройките за прегледа не могат да бъдат записани."_s;
        return nullptr;
    }
    // Flushes QFile's buffer, so that the whole configuration is on disk before the form loads.
    file.close();

    preview->m_platform = maker ? maker(preview->m_folder.path()) : std::make_unique<PreviewPlatform>(preview->m_folder.path());
    preview->m_form = std::make_unique<MainForm>(*preview->m_platform, *preview->m_bank);
    preview->m_platform->setDialogParent(preview->m_form.get());
    AuthorPreview *raw = preview.get();
    // The timer has raw as its context, so it does not fire once the preview is deleted.
    preview->m_platform->onEnd = [raw] {
        // Out of the handler that ended it: the window is deleted with the preview.
        QTimer::singleShot(0, raw, [raw] {
            emit raw->closed();
            raw->deleteLater();
        });
    };
    const bool started = preview->m_form->Load();
    preview->m_platform->starting = false;
    if (!started) {
        *error = u"Прегледът не можа да започне."_s;
        return nullptr;
    }
    preview->m_form->setWindowTitle(u"Преглед: "_s + preview->m_form->windowTitle());
    preview->m_form->resize(screen);
    preview->m_form->show();

    // Registered as a student would be, so that the question is on the screen.
    MainForm *form = preview->m_form.get();
    if (auto *name = form->findChild<QLineEdit *>(u"Text_Dru(0)"_s))
        name->setText(u"Преглед"_s);
    if (auto *number = form->findChild<QComboBox *>(u"klas(0)"_s))
        number->setEditText(u" 1"_s);
    if (auto *group = form->findChild<QComboBox *>(u"klas(1)"_s))
        group->setEditText(u"преглед"_s);
    if (auto *enter = form->findChild<QAbstractButton *>(u"cmdTest(0)"_s); enter && enter->isEnabled())
        enter->click();
    preview->setParent(parent);
    return preview.release();
}

// The other members go in reverse order of declaration, so the temporary folder is removed last.
AuthorPreview::~AuthorPreview()
{
    // The form first: it holds references to the platform and the bank.
    m_form.reset();
}

} // namespace dlt
