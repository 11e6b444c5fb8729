// How the window shows what the run session tells it.
#include "app/mainform.h"

#include "bank/testbank.h"
#include "bank/textnumber.h"
#include "layout/picturescroll.h"
#include "platform/platform.h"
#include "ui/paint/boxtext.h"
#include "ui/pictureviewer.h"
#include "ui/ribbonshape.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace dlt {

namespace {

// The classic sixteen colours: 1..6 at half intensity, 9..15 at full.
QColor ClassicColour(int index)
{
    static const QRgb palette[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                     0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                     0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
    return QColor(palette[qBound(0, index, 15)]);
}

void setDescription(QWidget *control, const QString &description)
{
    if (control->accessibleDescription() != description)
        control->setAccessibleDescription(description);
}

} // namespace

std::array<QPlainTextEdit *, 8> MainForm::textBoxes() const
{
    return {m_questionBox,    m_choiceBoxes[1], m_choiceBoxes[2], m_choiceBoxes[3],
            m_choiceBoxes[4], m_choiceBoxes[5], m_choiceBoxes[6], m_explanationBox};
}

// Tab enters the answers at one option button and the arrows move between them. The toolkit
// keeps that stop on the button focused last, and once the elimination help or the lock has
// disabled it Tab would pass the answers by; so the stop is the selected button, or the
// first enabled one.
void MainForm::updateAnswerTabStop()
{
    QRadioButton *stop = nullptr;
    for (int slot = 1; slot <= m_session.run().ChoiceCount; ++slot) {
        QRadioButton *choice = m_choiceButtons[size_t(slot)];
        if (choice->isEnabled() && (!stop || (choice->isChecked() && !stop->isChecked())))
            stop = choice;
    }
    if (!stop)
        return;
    for (int slot = 1; slot <= 6; ++slot) {
        QRadioButton *choice = m_choiceButtons[size_t(slot)];
        choice->setFocusPolicy(choice == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void MainForm::describeChoices()
{
    // The question's weight and the hint are tooltips that come and go with the settings.
    setDescription(m_questionBox, m_questionBox->toolTip().isEmpty() ? u"Текстът на задавания въпрос"_s
                                                                     : m_questionBox->toolTip());
    // A screen reader meets the choices at their option buttons, so each button is named
    // after its box; the marks of the explanation and the elimination help, which the box
    // shows only by its font, are said in words.
    for (int slot = 1; slot <= 6; ++slot) {
        QPlainTextEdit *box = m_choiceBoxes[size_t(slot)];
        setDescription(box, box->toolTip().isEmpty() ? u"Текстът на възможен отговор"_s : box->toolTip());
        QString name = u"Отговор %1: "_s.arg(slot) + box->toPlainText().simplified();
        if (box->font().bold())
            name += u" (верен отговор)"_s;
        else if (box->font().underline())
            name += u" (грешен отговор)"_s;
        if (m_choiceButtons[size_t(slot)]->accessibleName() != name)
            m_choiceButtons[size_t(slot)]->setAccessibleName(name);
    }
}

// ---------------------------------------------------------------------------------------
// Commands, the registration and the menus

void MainForm::setTitle(const QString &title)
{
    setWindowTitle(title);
}

void MainForm::setCommandEnabled(Command command, bool enabled)
{
    button(command)->setEnabled(enabled);
}

void MainForm::setCommandVisible(Command command, bool visible)
{
    button(command)->setVisible(visible);
}

void MainForm::showHelpCaption()
{
    button(Command::Enter)->setText(HelpCaption);
}

void MainForm::setAppearanceOffered(bool offered)
{
    m_appearanceAction->setEnabled(offered);
}

void MainForm::disableMaterialInfo()
{
    m_materialInfoAction->setEnabled(false);
}

void MainForm::lockRegistration(const StudentEntries &entries)
{
    // The question takes the keyboard once it is shown; until then no control holds it, as
    // the toolkit would otherwise walk it on through every registration control it disables.
    if (QWidget *focused = focusWidget()) {
        for (QWidget *control : std::initializer_list<QWidget *>{m_nameBox, m_holdBox, m_numberCombo, m_classCombo})
            if (control == focused || control->isAncestorOf(focused))
                focused->clearFocus();
    }
    m_nameBox->setCursor(Qt::ForbiddenCursor);
    m_holdBox->hide();
    m_holdBox->setEnabled(false);
    m_nameBox->setEnabled(false);
    for (QComboBox *combo : {m_numberCombo, m_classCombo})
        combo->setEnabled(false);
    m_timeLabel->show();
    m_fontCaption->hide();
    showEntries(entries);
}

void MainForm::showEntries(const StudentEntries &entries)
{
    m_nameBox->setText(entries.name);
    // The results file reads them from the first list entries.
    const std::pair<QComboBox *, QString> combos[] = {{m_numberCombo, entries.number},
                                                      {m_classCombo, entries.className}};
    for (const auto &[combo, text] : combos) {
        combo->setItemText(0, text);
        combo->setCurrentIndex(0);
        combo->setEditText(text);
    }
}

// ---------------------------------------------------------------------------------------
// The question, its choices and the feedback boxes

void MainForm::showQuestion(const QuestionScreen &screen)
{
    SetBoxText(m_questionBox, screen.question);
    m_questionBox->setToolTip(screen.weightTip);
    m_choiceBoxes[1]->setToolTip(screen.hintTip);
    for (int slot = 1; slot <= 6; ++slot) {
        QPlainTextEdit *box = m_choiceBoxes[size_t(slot)];
        // The marks go before the new text comes: a box's new font lays out again the text
        // it holds.
        QFont font = box->font();
        if (font.bold() || font.underline()) {
            SetBoxText(box, QString());
            font.setBold(false);
            font.setUnderline(false);
            box->setFont(font);
        }
        if (slot <= screen.choices.size())
            SetBoxText(box, screen.choices[slot - 1]);
    }
    m_counterBox->setText(screen.counter);
}

void MainForm::setChoiceMarks(int slot, ChoiceMarks marks)
{
    QPlainTextEdit *box = m_choiceBoxes[size_t(slot)];
    QFont font = box->font();
    if (font.bold() == marks.correct && font.underline() == marks.wrong)
        return;
    font.setBold(marks.correct);
    font.setUnderline(marks.wrong);
    box->setFont(font);
}

void MainForm::setChoiceEnabled(int slot, bool enabled)
{
    m_choiceButtons[size_t(slot)]->setEnabled(enabled);
}

void MainForm::setCheckedChoice(int slot)
{
    m_selectingInCode = true;
    if (slot == 0) {
        m_answerGroup->setExclusive(false);
        for (int s = 1; s <= 6; ++s)
            m_choiceButtons[size_t(s)]->setChecked(false);
        m_answerGroup->setExclusive(true);
    } else {
        m_choiceButtons[size_t(slot)]->setChecked(true);
    }
    m_selectingInCode = false;
}

void MainForm::focusQuestion()
{
    m_questionBox->setFocus();
}

void MainForm::showExplanation(const QString &text)
{
    SetBoxText(m_explanationBox, text);
}

void MainForm::setScoreVisible(bool visible)
{
    m_percentBox->setVisible(visible);
    m_gradeBox->setVisible(visible);
}

void MainForm::showPercent(const QString &text)
{
    m_percentBox->setText(text);
}

void MainForm::showGrade(const QString &text)
{
    m_gradeBox->setText(text);
}

// ---------------------------------------------------------------------------------------
// Time and the penalty hold

void MainForm::setTimeVisible(bool visible)
{
    m_timeLabel->setVisible(visible);
}

void MainForm::showTime(const QString &text, bool framed)
{
    if (framed) {
        m_timeLabel->setFrameStyle(QFrame::Box | QFrame::Plain);
        m_timeLabel->setText(text);
        m_timeLabel->adjustSize();
    } else {
        m_timeLabel->setFrameStyle(QFrame::NoFrame);
        m_timeLabel->setText(text);
    }
}

void MainForm::showHold(const QString &text)
{
    m_holdBox->show();
    m_holdBox->setText(text);
}

void MainForm::hideHold()
{
    m_holdBox->hide();
}

void MainForm::showHoldEffect()
{
    // The hold's effect: 30000 coloured dots over the window, drawn at once and cleared.
    QImage dots(m_surface->size(), QImage::Format_ARGB32_Premultiplied);
    dots.fill(Qt::transparent);
    QPainter painter(&dots);
    for (int i = 0; i < 30000; ++i) {
        const double x = m_platform.Rnd() * m_surface->width();
        const double y = m_platform.Rnd() * m_surface->height();
        painter.setPen(QPen(ClassicColour(int(RoundHalfEven(m_platform.Rnd() * 15))), 15));
        painter.drawPoint(QPointF(x, y));
    }
    painter.end();
    // The dots stay on for a moment so that the student sees them, without holding up the
    // window: clicks go through them to the controls.
    clearHoldEffect();
    m_holdEffect = new QLabel(m_surface);
    m_holdEffect->setObjectName(u"HoldEffect"_s);
    m_holdEffect->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_holdEffect->setPixmap(QPixmap::fromImage(dots));
    m_holdEffect->setGeometry(m_surface->rect());
    m_holdEffect->show();
    m_holdEffect->raise();
    QTimer::singleShot(HoldEffectMs, m_holdEffect, [this] { clearHoldEffect(); });
}

void MainForm::clearHoldEffect()
{
    delete m_holdEffect;
    m_holdEffect = nullptr;
}

// ---------------------------------------------------------------------------------------
// Pictures

void MainForm::showPicture(PictureSet set, int question)
{
    m_picture->setPicture(m_bank.picture(set, question));
    m_picture->paintPictureView();
    m_picture->show();
}

void MainForm::hidePicture()
{
    m_picture->hide();
}

void MainForm::setPictureEnabled(bool enabled)
{
    m_picture->setEnabled(enabled);
}

void MainForm::beginReveal()
{
    m_picture->clearPicture();
    m_picture->show();
}

void MainForm::paintRevealTile(int question, int tile)
{
    const QImage picture = m_bank.picture(PictureSet::Explanation, question);
    if (picture.isNull())
        return;
    const RevealTile place = RevealTileGeometry(m_picture->outerSizeTwips(), PixelsToTwips(picture.size()),
                                                m_picture->viewOriginTwips(), tile);
    m_picture->paintTile(picture, place.source, place.target);
}

void MainForm::endReveal(int question)
{
    m_picture->setPicture(m_bank.picture(PictureSet::Explanation, question));
    m_picture->paintPictureView();
}

// ---------------------------------------------------------------------------------------
// Ribbons and timers

void MainForm::moveShapes(const ShapeUpdates &updates)
{
    for (int i = 0; i < RibbonShapeCount; ++i) {
        const ShapeUpdate &u = updates[size_t(i)];
        RibbonShape *shape = m_ribbonShapes[size_t(i)];
        if (u.movesShape()) {
            const QRect now = shape->geometry();
            const QRectF current(PixelsToTwips(now.x()), PixelsToTwips(now.y()), PixelsToTwips(now.width()),
                                 PixelsToTwips(now.height()));
            shape->setGeometry(TwipsToPixels(u.appliedTo(current)));
        }
        if (u.visible)
            shape->setVisible(*u.visible);
    }
}

float MainForm::clientHeightTwips() const
{
    return float(PixelsToTwips(m_surface->height()));
}

void MainForm::startClockTimer(int ms)
{
    m_clockTimer->start(ms);
}

void MainForm::stopClockTimer()
{
    m_clockTimer->stop();
}

void MainForm::startRevealTimer(int ms)
{
    m_revealTimer->start(ms);
}

void MainForm::stopRevealTimer()
{
    m_revealTimer->stop();
    m_revealTimer->setInterval(0);
}

} // namespace dlt
