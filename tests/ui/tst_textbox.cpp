// The window's read-only text box: its copy lock keeps the text off the clipboard and out of
// drags, and a long text is shown in a smaller font down to a share of the box's font.
#include "layout/layout.h"
#include "ui/textbox.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QScrollBar>
#include <QStyleHints>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

const auto Secret = u"Кой израз означава стойността, към която сочи указателят?"_s;

// A box as the window makes it, shown, with the lock as asked.
std::unique_ptr<TextBox> MakeBox(bool locked, const QString &text = Secret)
{
    auto box = std::make_unique<TextBox>();
    QFont font(u"Liberation Serif"_s);
    font.setPointSize(12);
    font.setBold(true);
    box->setFont(font);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setCopyLocked(locked);
    box->setPlainText(text);
    // About four and a half lines high.
    const double line = QFontMetricsF(font).lineSpacing();
    box->resize(500, qRound(2 * box->frameWidth() + 2 * box->document()->documentMargin() + 4.5 * line));
    box->show();
    QCoreApplication::sendPostedEvents();
    return box;
}

void Select(TextBox *box, int from, int to)
{
    QTextCursor cursor = box->textCursor();
    cursor.setPosition(from);
    cursor.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// The drags a box has started: each is an object the box keeps as its viewport's child.
int Drags(const TextBox &box)
{
    return int(box.findChildren<QDrag *>().size());
}

// The pixels of the text box's shown font.
int ShownPixels(const TextBox &box)
{
    return FontPixels(box.shownFont().pointSizeF());
}

// Whether a plain box of the same size, font and text needs to scroll: the box's own verdict.
bool PlainBoxScrolls(const TextBox &like, const QFont &font)
{
    QPlainTextEdit box;
    box.setFont(font);
    box.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box.setPlainText(like.toPlainText());
    box.resize(like.size());
    box.show();
    QCoreApplication::sendPostedEvents();
    return box.verticalScrollBar()->maximum() > 0;
}

// Where a box breaks its text into lines, and how wide each line is.
QStringList Lines(const TextBox &box)
{
    QStringList lines;
    QAbstractTextDocumentLayout *layout = box.document()->documentLayout();
    for (QTextBlock block = box.document()->begin(); block.isValid(); block = block.next()) {
        layout->blockBoundingRect(block); // laid out when first asked for
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines << u"%1+%2 %3"_s.arg(block.position() + line.textStart()).arg(line.textLength()).arg(line.naturalTextWidth());
        }
    }
    return lines;
}

QString Lines(int count)
{
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << u"%1. Ред на въпроса"_s.arg(i);
    return lines.join(u'\n');
}

} // namespace

class TextBoxTest : public QObject
{
    Q_OBJECT

private slots:
    void copyLockKeepsTheTextOffTheClipboard_data();
    void copyLockKeepsTheTextOffTheClipboard();
    void copyLockStartsNoDrag_data();
    void copyLockStartsNoDrag();
    void newBoxIsLocked();

    void longTextIsShownSmaller_data();
    void longTextIsShownSmaller();
    void fitFollowsSizeAndFont();
    void twinShowsATextAsTheBoxDoes_data() { longTextIsShownSmaller_data(); }
    void twinShowsATextAsTheBoxDoes();
};

void TextBoxTest::copyLockKeepsTheTextOffTheClipboard_data()
{
    QTest::addColumn<bool>("locked");
    QTest::addColumn<QString>("gesture");
    for (const bool locked : {true, false}) {
        const QString lock = locked ? u"locked: "_s : u"copying allowed: "_s;
        QTest::newRow(qPrintable(lock + u"the copy slot"_s)) << locked << u"copy"_s;
        QTest::newRow(qPrintable(lock + u"Ctrl+C"_s)) << locked << u"Ctrl+C"_s;
        QTest::newRow(qPrintable(lock + u"Ctrl+Insert"_s)) << locked << u"Ctrl+Insert"_s;
        QTest::newRow(qPrintable(lock + u"Ctrl+A then Ctrl+C"_s)) << locked << u"Ctrl+A"_s;
        // What the X11 selection and a drag are given.
        QTest::newRow(qPrintable(lock + u"the data of the selection"_s)) << locked << u"data"_s;
    }
}

void TextBoxTest::copyLockKeepsTheTextOffTheClipboard()
{
    QFETCH(bool, locked);
    QFETCH(QString, gesture);
    const auto box = MakeBox(locked);
    box->setFocus();
    Select(box.get(), 4, 9);
    QString expected = Secret.mid(4, 5);
    QGuiApplication::clipboard()->setText(u"earlier"_s);
    if (gesture == u"copy") {
        box->copy();
    } else if (gesture == u"Ctrl+C") {
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
    } else if (gesture == u"Ctrl+Insert") {
        QTest::keyClick(box.get(), Qt::Key_Insert, Qt::ControlModifier);
    } else if (gesture == u"Ctrl+A") {
        QTest::keyClick(box.get(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
        expected = Secret;
    } else {
        const std::unique_ptr<QMimeData> data(box->createMimeDataFromSelection());
        QVERIFY(data);
        QCOMPARE(data->formats().isEmpty(), locked);
        QCOMPARE(data->text(), locked ? QString() : expected);
        return;
    }
    // Locked, the clipboard is taken with nothing on it: neither the text nor what was there.
    QCOMPARE(QGuiApplication::clipboard()->text(), locked ? QString() : expected);
}

void TextBoxTest::copyLockStartsNoDrag_data()
{
    QTest::addColumn<bool>("locked");
    QTest::newRow("locked: a press in the selection starts a new selection") << true;
    QTest::newRow("copying allowed: a press in the selection drags it") << false;
}

void TextBoxTest::copyLockStartsNoDrag()
{
    QFETCH(bool, locked);
    const auto box = MakeBox(locked);
    Select(box.get(), 0, Secret.size());
    QCOMPARE(Drags(*box), 0);
    QWidget *viewport = box->viewport();
    // From inside the selected first line to well past the drag distance.
    const QPoint from = box->cursorRect(QTextCursor(box->document())).center() + QPoint(30, 0);
    const QPoint to = from + QPoint(QApplication::startDragDistance() * 4 + 40, 0);
    const int pressedAt = box->cursorForPosition(from).position();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
    QCOMPARE(Drags(*box), locked ? 0 : 1);
    if (locked) {
        // The mouse selected from the press on, as outside a selection.
        QCOMPARE(box->textCursor().selectionStart(), pressedAt);
        QCOMPARE(box->textCursor().selectionEnd(), box->cursorForPosition(to).position());
    }
}

void TextBoxTest::newBoxIsLocked()
{
    // Until the configuration allows copying, nothing can be copied.
    TextBox box;
    QVERIFY(box.copyLocked());
    QCOMPARE(box.smallestFontShare(), 0.0);
}

void TextBoxTest::longTextIsShownSmaller_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("share");
    QTest::addColumn<QString>("shown"); // "own", "smaller", "smallest"
    QTest::newRow("three lines fit in the box's font") << Lines(3) << 0.75 << u"own"_s;
    QTest::newRow("five lines are shown smaller, whole") << Lines(5) << 0.75 << u"smaller"_s;
    QTest::newRow("a line wrapped to six is shown smaller, whole")
        << QString(Lines(8)).replace(u'\n', u' ') << 0.75 << u"smaller"_s;
    QTest::newRow("twelve lines are shown at three quarters and scroll") << Lines(12) << 0.75 << u"smallest"_s;
    QTest::newRow("without a share five lines keep the font and scroll") << Lines(5) << 0.0 << u"own"_s;
}

void TextBoxTest::longTextIsShownSmaller()
{
    QFETCH(QString, text);
    QFETCH(double, share);
    QFETCH(QString, shown);
    // A box about four lines high.
    const auto box = MakeBox(true, text);
    box->resize(260, box->height());
    box->setSmallestFontShare(share);
    QCoreApplication::sendPostedEvents();
    const QFont own = box->font();
    const QString where = u"shown at %1 px, the box's font %2 px"_s.arg(ShownPixels(*box)).arg(FontPixels(own.pointSizeF()));
    // The widget keeps the font it was given.
    QCOMPARE(own.pointSizeF(), 12.0);
    QCOMPARE(box->shownFont().bold(), true);
    QCOMPARE(box->shownFont().family(), own.family());
    if (shown == u"own") {
        QCOMPARE(box->shownFont().pointSizeF(), own.pointSizeF());
        QCOMPARE(box->verticalScrollBar()->maximum() > 0, share == 0);
        return;
    }
    const int smallest = FontPixels(own.pointSizeF() * share);
    if (shown == u"smallest") {
        QVERIFY2(ShownPixels(*box) == smallest, qPrintable(where));
        QVERIFY(box->verticalScrollBar()->maximum() > 0);
        return;
    }
    // The largest whole-pixel font in which the text shows whole, as the box itself finds.
    QVERIFY2(ShownPixels(*box) < FontPixels(own.pointSizeF()) && ShownPixels(*box) >= smallest, qPrintable(where));
    QVERIFY2(box->verticalScrollBar()->maximum() == 0, qPrintable(where));
    QFont larger = box->shownFont();
    larger.setPointSizeF(PixelPoints(ShownPixels(*box) + 1));
    QVERIFY2(PlainBoxScrolls(*box, larger), qPrintable(where));
}

void TextBoxTest::fitFollowsSizeAndFont()
{
    const auto box = MakeBox(true, Lines(5));
    box->resize(260, box->height());
    box->setSmallestFontShare(0.75);
    QCoreApplication::sendPostedEvents();
    const int small = ShownPixels(*box);
    QVERIFY(small < 16);
    // Twice as high, the text fits in the box's own font again.
    box->resize(260, box->height() * 2);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(ShownPixels(*box), 16);
    // A larger font set on the box is shown while it fits, a smaller one where it does not.
    QFont font = box->font();
    font.setPointSize(20);
    box->setFont(font);
    QCoreApplication::sendPostedEvents();
    QVERIFY(ShownPixels(*box) > 16 && ShownPixels(*box) <= FontPixels(20));
    QCOMPARE(box->verticalScrollBar()->maximum(), 0);
    // A new text is fitted as it comes.
    box->setPlainText(Lines(2));
    QCOMPARE(ShownPixels(*box), FontPixels(20));
}

// A twin made at one text lays out and draws each later text as the box does: the same
// shown font, the same pixels.
void TextBoxTest::twinShowsATextAsTheBoxDoes()
{
    QFETCH(QString, text);
    QFETCH(double, share);
    const auto box = MakeBox(true, Lines(1));
    box->resize(260, box->height());
    box->setSmallestFontShare(share);
    QCoreApplication::sendPostedEvents();
    const std::unique_ptr<TextBox> twin = box->twin();
    QVERIFY(!twin->isVisible());
    twin->setPlainText(text);
    box->setPlainText(text);
    QCoreApplication::sendPostedEvents();
    QCOMPARE(twin->shownFont(), box->shownFont());
    QCOMPARE(twin->viewport()->size(), box->viewport()->size());
    QCOMPARE(Lines(*twin), Lines(*box));
}

QTEST_MAIN(TextBoxTest)
#include "tst_textbox.moc"
