// The one-second clock with the penalty hold, the three ribbons and the picture box.
#include "app/mainform.h"

#include "app/messages.h"
#include "app/permutationtables.h"
#include "app/platform.h"
#include "bank/testbank.h"
#include "bank/textnumber.h"
#include "ui/picturescroll.h"
#include "ui/pictureviewer.h"
#include "ui/ribbons.h"
#include "ui/ribbonshape.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <span>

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

} // namespace

void MainForm::StartClock()
{
    m_clockStart = m_platform.MonotonicMs();
    m_clockCounted = 0;
    Timer1->start(1000);
}

// The timer only wakes the window up; the seconds themselves are read off the steady
// clock, so a tick that comes late (a busy machine, the hold effect, a window being moved)
// counts every second that has passed, and the next tick is aimed at the next whole second.
// A run with a 20-minute limit thus ends 20 minutes after it started.
void MainForm::onTimer1()
{
    if (m_ended || !Timer1->isActive())
        return;
    // The condition is read anew after every second: a second may open a message, and the
    // ticks that come while it is open count on from inside it.
    while (!m_ended && Timer1->isActive() && !m_timeUp
           && (m_platform.MonotonicMs() - m_clockStart) / 1000 > m_clockCounted) {
        ++m_clockCounted;
        CountSecond();
    }
    if (!m_ended && Timer1->isActive()) {
        const qint64 intoSecond = (m_platform.MonotonicMs() - m_clockStart) % 1000;
        Timer1->start(int(1000 - intoSecond));
    }
}

void MainForm::CountSecond()
{
    RunCounters &c = m_run.counters;
    ++m_run.QuestionElapsed;
    ++m_run.TestElapsed;
    UpdateTimeLabel();
    if (m_settings[14] > 0)
        AdvanceTimeRibbon();

    const bool holdDue = c.MaxPosition % 5 == 0 && m_settings[8] > 0
                         && m_run.TestElapsed < qint32(m_settings[36]) * c.MaxPosition;
    if (!holdDue) {
        Text_Dru[4]->hide();
        cmdTest[4]->setEnabled(true);
        c.HoldStart = 0;
    } else {
        if (c.HoldStart == 0)
            c.HoldStart = qint16(qMin(m_run.TestElapsed, qint32(32767)));
        ShowPenaltyHold();
    }

    // The prompt never opens over another message: while one is open, this multiple of the
    // limit passes without it, and it comes again at the next.
    const bool limitMark = m_run.QuestionElapsed > 0 && m_run.QuestionElapsed % m_run.LimitSeconds == 0;
    if (limitMark && m_settings[34] > 0 && m_settings[7] > 0 && c.MaxPosition < m_run.QuestionCount
        && m_messagesOpen == 0) {
        if (Greska_Otgowor1(MessageCode::NextQuestion) == u"Yes" && !m_ended && !m_timeUp) {
            m_run.QuestionElapsed = 0;
            GoNext();
        }
        if (m_ended)
            return;
    }
    if (m_run.QuestionElapsed > m_run.LimitSeconds && m_settings[35] > 0)
        EndByTime();
}

// The test's time is up. When a message is open, it is closed first (as if answered No)
// and the run ends as soon as the window is back from it, with its report.
void MainForm::EndByTime()
{
    if (m_ended || m_finishing)
        return;
    if (m_messagesOpen > 0) {
        if (!m_timeUp) {
            m_timeUp = true;
            QTimer::singleShot(0, this, [this] {
                m_timeUp = false;
                EndByTime();
            });
        }
        m_platform.CloseMessage();
        return;
    }
    FinishRun();
}

void MainForm::clearHoldEffect()
{
    delete m_holdEffect;
    m_holdEffect = nullptr;
}

void MainForm::UpdateTimeLabel()
{
    const int q = m_run.counters.CurrentQuestion;
    if (m_run.QuestionSeconds[q] < 32767)
        ++m_run.QuestionSeconds[q];
    if (m_settings[10] == 0)
        return;
    const auto minutes = [](qint16 value) { return qMin<int>(value, 546) * 60; };
    qint32 shown = m_run.QuestionElapsed;
    int limit = minutes(m_settings[35]);
    if (m_settings[34] > 0) {
        shown = m_run.QuestionSeconds[q];
        limit = minutes(m_settings[34]);
    }
    if (m_settings[15] != 0) {
        Label1[0]->setFrameStyle(QFrame::Box | QFrame::Plain);
        Label1[0]->setText(u" T: "_s + QString::number(limit - m_run.QuestionElapsed) + u" s "_s);
        Label1[0]->adjustSize();
    } else {
        Label1[0]->setFrameStyle(QFrame::NoFrame);
        Label1[0]->setText(u" t: "_s + QString::number(shown) + u"/"_s + QString::number(limit) + u" s "_s);
    }
}

void MainForm::ShowPenaltyHold()
{
    RunCounters &c = m_run.counters;
    if (c.HoldStart == m_run.TestElapsed) {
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
        // The dots stay on for a moment so that the student sees them, without holding up
        // the window: clicks go through them to the controls.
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
    Text_Dru[4]->show();
    cmdTest[4]->setEnabled(false);
    const qint32 holdEnd = qint32(m_settings[36]) * c.MaxPosition;
    if (m_settings[15] != 0)
        Text_Dru[4]->setText(u"Наказателно задържане от: "_s + QString::number(holdEnd - m_run.TestElapsed) + u" [s]"_s);
    else
        Text_Dru[4]->setText(u"Наказателно задържане от: "_s + QString::number(m_run.TestElapsed - c.HoldStart)
                             + u"/"_s + QString::number(holdEnd - c.HoldStart) + u" [s]"_s);
    m_run.QuestionElapsed = 0;
    m_run.QuestionSeconds[c.CurrentQuestion] = 0;
    ResetTimeRibbon();
}

// ---------------------------------------------------------------------------------------
// Ribbons

void MainForm::applyShapeUpdates(const ShapeUpdates &updates)
{
    for (int i = 0; i < RibbonShapeCount; ++i) {
        const ShapeUpdate &u = updates[size_t(i)];
        if (u.movesShape()) {
            const QRectF current(PixelsToTwips(Shape_Lenta[i]->geometry().x()),
                                 PixelsToTwips(Shape_Lenta[i]->geometry().y()),
                                 PixelsToTwips(Shape_Lenta[i]->geometry().width()),
                                 PixelsToTwips(Shape_Lenta[i]->geometry().height()));
            Shape_Lenta[i]->setGeometry(TwipsToPixels(u.appliedTo(current)));
        }
        if (u.visible)
            Shape_Lenta[i]->setVisible(*u.visible);
    }
}

void MainForm::ResetTimeRibbon()
{
    dlt::ResetTimeRibbon(m_ribbons, m_ratios, float(PixelsToTwips(m_surface->height())), m_run.LimitSeconds,
                         m_settings[35]);
}

void MainForm::AdvanceTimeRibbon()
{
    applyShapeUpdates(dlt::AdvanceTimeRibbon(m_ribbons, m_settings[14], m_run.LimitSeconds));
}

void MainForm::AdvanceAnswerRibbon()
{
    const int correct = CountCorrectAnswers(std::span<const qint16>(m_run.ChosenAnswer),
                                            std::span<const qint16>(m_run.CorrectChoice), m_run.QuestionCount);
    applyShapeUpdates(dlt::AdvanceAnswerRibbon(m_ribbons, m_run.counters.RibbonSteps, m_run.counters.Position,
                                               m_run.RequiredCount, correct));
}

void MainForm::AdvanceBottomRibbon()
{
    applyShapeUpdates(dlt::AdvanceBottomRibbon(m_ribbons, m_run.LimitSeconds));
}

// ---------------------------------------------------------------------------------------
// Pictures

void MainForm::ShowQuestionPicture()
{
    Picture_T->hide();
    m_run.PictureSource = 0;
    const int q = m_run.counters.CurrentQuestion;
    if (m_bank.hasPicture(PictureSet::Question, q)) {
        m_run.PictureSource = 1;
        Picture_T->setPicture(m_bank.picture(PictureSet::Question, q));
        Picture_T->paintPictureView();
        Picture_T->show();
    }
}

void MainForm::StartReveal()
{
    const int q = m_run.counters.CurrentQuestion;
    const int table = (m_run.OrderStep * q + m_run.OrderOffset) % PermutationTableCount;
    m_run.RevealTable = qint16(table == 0 ? PermutationTableCount : table);
    Picture_T->clearPicture();
    Timer1->stop();
    Timer2->setInterval(0);
    Timer2->start();
    m_run.RevealStep = 1;
    onTimer2();
}

void MainForm::onTimer2()
{
    if (m_ended || !Timer2->isActive())
        return;
    cmdTest[4]->setEnabled(false);
    Picture_T->setEnabled(false);
    const qint32 step = m_run.RevealStep;
    PaintRevealTile(int(step));
    m_run.RevealStep = step + 1;
    // The reveal slows down to its middle and speeds up again.
    if (Timer2->isActive())
        Timer2->setInterval(qMax(0, Timer2->interval() + (step <= 50 ? 2 : -2)));
}

void MainForm::PaintRevealTile(int step)
{
    const PermutationTable &table = PermutationTables()[size_t(m_run.RevealTable)];
    const auto found = std::find(table.begin(), table.end(), step);
    const QImage picture = m_bank.picture(PictureSet::Explanation, m_run.counters.CurrentQuestion);
    if (found != table.end() && !picture.isNull()) {
        const RevealTile tile = RevealTileGeometry(
            Picture_T->outerSizeTwips(), PixelsToTwips(picture.size()), Picture_T->viewOriginTwips(),
            int(found - table.begin()));
        Picture_T->paintTile(picture, tile.source, tile.target);
    }
    if (step >= 100) {
        Timer2->stop();
        Timer2->setInterval(0);
        if (!m_ended)
            StartClock(); // the reveal's time is not counted
        cmdTest[4]->setEnabled(true);
        Picture_T->setEnabled(true);
        Picture_T->setPicture(picture);
        Picture_T->paintPictureView();
    }
}

} // namespace dlt
