// The teacher's window for making a test: the test's own fields, its questions one at a time,
// the bank check's notes beside the field they concern, a preview of any question as the
// student sees it and the test program made from it. Every control has an objectName, so
// that tests drive it offscreen.
#pragma once

#include "tools/author/core/authorbank.h"
#include "tools/author/core/authorcheck.h"
#include "tools/author/gui/authorpreview.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

namespace dlt {

class PictureField;

class AuthorWindow : public QMainWindow
{
    Q_OBJECT

public:
    // programPath: the installed program that "make" joins the test to.
    explicit AuthorWindow(const QString &programPath, QWidget *parent = nullptr);

    const AuthorBank &bank() const { return m_bank; }
    const QList<AuthorNote> &notes() const { return m_notes; }
    QString folder() const { return m_folder; }

    // Opens a bank folder (":/bank", the program's own test, too); false and a message shown
    // in the status line when it is not a bank.
    bool openFolder(const QString &folder);
    void newBank();
    // Writes bank.json and its pictures into the folder, which becomes the bank's.
    bool saveTo(const QString &folder);
    // The item being edited: 0 the test's own fields, 1.. a question.
    void showItem(int item);
    int currentItem() const;
    // A picture file taken into the field ("openingPicture", "picture", "explanationPicture"
    // of the current item), as a drop or the chooser does.
    bool takePicture(const QString &field, const QString &path);
    // The test program, the Debian package; the path made, or empty with the faults shown.
    QString makeProgram(const QString &outPath);
    QString makePackage(const QString &outFolder, const QString &version);
    // The current question in the preview, at the chosen screen size.
    AuthorPreview *openPreview();
    void setPreviewPlatformMaker(AuthorPreview::PlatformMaker maker) { m_previewMaker = std::move(maker); }

private:
    void buildWidgets();
    void buildMenus();
    QWidget *buildTestPage();
    QWidget *buildQuestionPage();
    QLabel *noteLabel(const QString &field);

    // The form's content into the bank, the bank into the form.
    void readTestPage();
    void readQuestionPage();
    void fillTestPage();
    void fillQuestionPage();
    void fillQuestionList();
    void edited();
    void recheck();
    void showNotes();

    void addQuestion();
    void removeQuestion();
    void chooseFolder();
    void save();
    void saveAs();
    void chooseProgramFile();
    void choosePackageFolder();
    // Before the bank in the window is replaced or the window closes: true when the teacher
    // saved the changes, or chose to leave them.
    bool mayDiscard();

protected:
    void closeEvent(QCloseEvent *event) override;

private:

    QString m_programPath;
    QString m_folder;
    AuthorBank m_bank;
    QList<AuthorNote> m_notes;
    bool m_filling = false;
    bool m_modified = false; // edited since it was opened or saved
    int m_item = 0;

    QListWidget *m_items = nullptr;
    QStackedWidget *m_pages = nullptr;
    QListWidget *m_allNotes = nullptr;
    QComboBox *m_screenSize = nullptr;
    // The test's fields.
    QLineEdit *m_title = nullptr;
    QLineEdit *m_topic = nullptr;
    QLineEdit *m_author = nullptr;
    QLineEdit *m_code = nullptr;
    QSpinBox *m_choiceCount = nullptr;
    QPlainTextEdit *m_expectedResults = nullptr;
    QPlainTextEdit *m_directions = nullptr;
    QLineEdit *m_textbooksHeading = nullptr;
    QPlainTextEdit *m_books = nullptr;
    PictureField *m_openingPicture = nullptr;
    // A question's fields.
    QLabel *m_questionHeading = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QPlainTextEdit *m_hint = nullptr;
    QCheckBox *m_noHint = nullptr;
    std::array<QPlainTextEdit *, MaxChoices> m_choices{};
    std::array<QRadioButton *, MaxChoices> m_correct{};
    std::array<QWidget *, MaxChoices> m_choiceRows{};
    QLineEdit *m_weight = nullptr;
    QPlainTextEdit *m_explanation = nullptr;
    QLineEdit *m_auxiliary = nullptr;
    PictureField *m_picture = nullptr;
    PictureField *m_explanationPicture = nullptr;

    QHash<QString, QLabel *> m_noteLabels; // by field, on the page that holds it
    AuthorPreview::PlatformMaker m_previewMaker;
    QPointer<AuthorPreview> m_preview;
};

} // namespace dlt
