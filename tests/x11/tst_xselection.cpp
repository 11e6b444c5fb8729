// The copy lock under a real X server: what a student selects or copies in the question, a
// choice or the explanation reaches neither X11 selection, as another program (xclip) reads
// them, while the lock is on; with copying allowed the same gestures give that program the text.
// The test starts its own Xvfb; without one it skips, saying why.
#include "../app/windowtest.h"
#include "app/qtplatform.h"
#include "xvfb.h"

#include <QApplication>
#include <QClipboard>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

struct Read
{
    bool finished = false;
    QString text;
};

// The text another program gets from the X selection or the clipboard ("primary", "clipboard").
Read ReadSelection(const QString &selection)
{
    QProcess xclip;
    xclip.start(u"xclip"_s, {u"-o"_s, u"-selection"_s, selection});
    // The program answers xclip from its event loop, which must keep running meanwhile.
    Read read;
    read.finished = QTest::qWaitFor([&] { return xclip.state() == QProcess::NotRunning; }, 5000);
    read.text = QString::fromUtf8(xclip.readAllStandardOutput());
    if (!read.finished)
        xclip.kill();
    return read;
}

Settings CopySettings(int copying)
{
    Settings s;
    s[3] = 1;
    s[6] = 1;
    s[7] = 1;
    s[13] = qint16(copying);
    s[32] = 5;
    return s;
}

} // namespace

class XSelectionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void gesturesReachNoOtherProgram_data();
    void gesturesReachNoOtherProgram();
    void emptyingTheClipboardEmptiesTheSelection();
};

void XSelectionTest::initTestCase()
{
    if (!NoXServer().isEmpty())
        QSKIP(qPrintable(u"no X server for this test: "_s + NoXServer()));
    if (QStandardPaths::findExecutable(u"xclip"_s).isEmpty())
        QSKIP("xclip is not installed (scripts/install-deps.sh installs it)");
    QCOMPARE(QGuiApplication::platformName(), u"xcb"_s);
    QVERIFY(QGuiApplication::clipboard()->supportsSelection());
}

void XSelectionTest::gesturesReachNoOtherProgram_data()
{
    QTest::addColumn<int>("copying");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("gesture");
    QTest::addColumn<QString>("selection"); // the one another program reads
    const QString boxes[] = {u"Text_otg(0)"_s, u"Text_otg(1)"_s, u"Text_otg(7)"_s};
    const QString names[] = {u"the question"_s, u"a choice"_s, u"the explanation"_s};
    for (int copying : {0, 1}) {
        const QString lock = copying ? u"copying allowed: "_s : u"locked: "_s;
        for (int b = 0; b < 3; ++b) {
            QTest::newRow(qPrintable(lock + u"a mouse selection in "_s + names[b] + u" and the middle button"_s))
                << copying << boxes[b] << u"drag"_s << u"primary"_s;
            QTest::newRow(qPrintable(lock + u"a double click in "_s + names[b] + u" and the middle button"_s))
                << copying << boxes[b] << u"double click"_s << u"primary"_s;
            QTest::newRow(qPrintable(lock + u"Ctrl+C in "_s + names[b] + u" and Ctrl+V"_s))
                << copying << boxes[b] << u"Ctrl+C"_s << u"clipboard"_s;
        }
    }
}

void XSelectionTest::gesturesReachNoOtherProgram()
{
    QFETCH(int, copying);
    QFETCH(QString, box);
    QFETCH(QString, gesture);
    QFETCH(QString, selection);
    WindowFixture w;
    QVERIFY(w.startRun(CopySettings(copying)));
    QVERIFY(w.click(u"cmdTest(0)"_s)); // "Помощ" fills the explanation box
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    auto *text = w.find<QPlainTextEdit>(box);
    QVERIFY(text && text->isVisible());
    const QString shown = text->toPlainText();
    QVERIFY(shown.size() > 20);

    // What was there before comes from elsewhere; the gesture may replace it, never with the text.
    const auto mode = selection == u"primary" ? QClipboard::Selection : QClipboard::Clipboard;
    QGuiApplication::clipboard()->setText(u"earlier"_s, mode);
    QWidget *viewport = text->viewport();
    const auto at = [&](int position) {
        QTextCursor cursor(text->document());
        cursor.setPosition(position);
        return text->cursorRect(cursor).center();
    };
    if (gesture == u"drag") {
        QTest::mousePress(viewport, Qt::LeftButton, {}, at(3));
        QTest::mouseMove(viewport, at(15));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, at(15));
    } else if (gesture == u"double click") {
        // On the first word of four letters or more.
        static const QRegularExpression word(u"\\p{L}{4,}"_s);
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, at(shown.indexOf(word) + 2));
    } else {
        text->setFocus();
        QTextCursor cursor(text->document());
        cursor.setPosition(3);
        cursor.setPosition(15, QTextCursor::KeepAnchor);
        text->setTextCursor(cursor);
        QTest::keyClick(text, Qt::Key_C, Qt::ControlModifier);
    }
    const QString selected = text->textCursor().selectedText();
    QVERIFY2(selected.size() > 1, qPrintable(gesture + u" selected nothing"_s));

    const Read read = ReadSelection(selection);
    QVERIFY2(read.finished, "xclip did not finish: the program did not answer it");
    if (copying) {
        QCOMPARE(read.text, selected);
    } else {
        // Not a character of the box: the other program gets nothing, or what was there.
        QVERIFY2(read.text.isEmpty() || read.text == u"earlier", qPrintable(read.text));
    }
}

void XSelectionTest::emptyingTheClipboardEmptiesTheSelection()
{
    // The lock's Ctrl key and right click empty the clipboard the program runs on: under X11
    // the selection too.
    QtPlatform platform;
    for (const auto mode : {QClipboard::Clipboard, QClipboard::Selection})
        QGuiApplication::clipboard()->setText(u"указател"_s, mode);
    QCOMPARE(ReadSelection(u"primary"_s).text, u"указател"_s);
    platform.EmptyClipboard();
    for (const QString &selection : {u"primary"_s, u"clipboard"_s}) {
        const Read read = ReadSelection(selection);
        QVERIFY(read.finished);
        QVERIFY2(read.text.isEmpty(), qPrintable(selection + u": "_s + read.text));
    }
}

int main(int argc, char *argv[])
{
    return RunOnXvfb<XSelectionTest>(argc, argv, 1366, 768);
}

#include "tst_xselection.moc"
