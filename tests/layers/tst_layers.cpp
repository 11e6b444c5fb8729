// The layers of the source tree point down: a planted upward include is found, and the tree
// has none.
#include "includerules.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace dlt;

namespace {

// Writes one file into the temporary tree, making the folders it needs first, as opening a file
// for writing does not create them.
void Plant(const QString &root, const QString &relative, const QByteArray &text)
{
    const QString path = root + u'/' + relative;
    // Sections 0 to -2 are the path without its file name: "root/session/session.cpp" gives
    // "root/session".
    QVERIFY(QDir().mkpath(path.section(u'/', 0, -2)));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QVERIFY(file.write(text) == text.size());
}

// The names by which a file includes Qt Widgets: each header of its folder, with and without
// the module's folder.
QSet<QString> WidgetHeaders()
{
    QSet<QString> names;
    // The headers are listed from the Qt installation itself, so the set follows the Qt the test
    // runs with.
    const QDir widgets(QLibraryInfo::path(QLibraryInfo::HeadersPath) + u"/QtWidgets"_qs);
    for (const QString &header : widgets.entryList(QDir::Files)) {
        names.insert(header);
        names.insert(u"QtWidgets/"_qs + header);
    }
    names.insert(u"QtWidgets"_qs);
    return names;
}

QStringList Describe(const QList<IncludeFault> &faults)
{
    QStringList lines;
    // The last two texts go in by one call, so a "%4" inside an include's name is not taken for a
    // place to fill.
    for (const IncludeFault &fault : faults)
        lines.append(u"%1:%2: %3 — %4"_qs.arg(fault.file).arg(fault.line).arg(fault.included, fault.reason));
    return lines;
}

} // namespace

class LayersTest : public QObject
{
    Q_OBJECT

private slots:
    void plantedFaults_data();
    void plantedFaults();
    void sourceTreePointsDown();
};

// In a faulty row the bad include must stand on the last line of the text, and that line must end
// in a newline: plantedFaults works out the expected line number by counting newlines.
void LayersTest::plantedFaults_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("faultyInclude"); // empty: the file is sound

    QTest::newRow("the session reaching up to the window")
        << u"session/session.cpp"_qs << QByteArray("#include \"app/mainform.h\"\n") << u"app/mainform.h"_qs;
    QTest::newRow("scoring reaching up to the session")
        << u"assess/score.h"_qs << QByteArray("// x\n  #  include \"session/session.h\"\n")
        << u"session/session.h"_qs;
    QTest::newRow("the bank reaching up to the configuration")
        << u"bank/testbank.cpp"_qs << QByteArray("#include \"config/settings.h\"\n") << u"config/settings.h"_qs;
    QTest::newRow("a logic layer including a widget")
        << u"run/order.cpp"_qs << QByteArray("#include <QWidget>\n") << u"QWidget"_qs;
    QTest::newRow("a logic layer including a widget by its module")
        << u"layout/layout.h"_qs << QByteArray("#include <QtWidgets/QPushButton>\n")
        << u"QtWidgets/QPushButton"_qs;
    // "app" is above "session" and is no logic layer, so both the downward include and the widget
    // are allowed.
    QTest::newRow("the window including the session")
        << u"app/mainform.h"_qs << QByteArray("#include \"session/session.h\"\n#include <QWidget>\n") << QString();
    // Both files are in "ui", and equal ranks are no fault.
    QTest::newRow("a drawing cache including a widget of its layer")
        << u"ui/paint/glyphwarmup.cpp"_qs << QByteArray("#include \"ui/textbox.h\"\n") << QString();
    QTest::newRow("a tool including the window's translations")
        << u"tools/setup-gui/main.cpp"_qs << QByteArray("#include \"app/translations.h\"\n") << QString();
    QTest::newRow("a test including anything")
        << u"tests/app/tst_x.cpp"_qs << QByteArray("#include \"tools/results/core/store.h\"\n") << QString();
}

void LayersTest::plantedFaults()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, faultyInclude);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    Plant(root.path(), file, text);
    // The planted file is the only one in the tree; the folders of the other layers do not exist
    // and add nothing.
    const QList<IncludeFault> faults = CheckIncludes(root.path(), SourceLayers(), WidgetHeaders());
    if (faultyInclude.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(Describe(faults).join(u'\n')));
    } else {
        // Exactly one fault, so a check that reports the same include twice fails too.
        QCOMPARE(faults.size(), 1);
        QCOMPARE(faults.first().file, file);
        QCOMPARE(faults.first().included, faultyInclude);
        QCOMPARE(faults.first().line, text.count('\n'));
    }
}

void LayersTest::sourceTreePointsDown()
{
    const QSet<QString> widgetHeaders = WidgetHeaders();
    // With an empty set no widget include could be found, and the tree would pass unchecked.
    QVERIFY2(widgetHeaders.contains(u"QWidget"_qs), "Qt Widgets' headers were not found");
    const QString root = QString::fromUtf8(DLT_SOURCE_DIR);
    // A wrong root has no layer folders and would give no faults either; a file known to exist
    // rules that out.
    QVERIFY(QFile::exists(root + u"/session/session.h"_qs));
    const QList<IncludeFault> faults = CheckIncludes(root, SourceLayers(), widgetHeaders);
    QVERIFY2(faults.isEmpty(), qPrintable(Describe(faults).join(u'\n')));
}

QTEST_GUILESS_MAIN(LayersTest)
#include "tst_layers.moc"
