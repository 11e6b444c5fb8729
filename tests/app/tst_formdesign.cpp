// The window is built from the design's table: every row is a control of that name and kind,
// with the row's font, tooltip, screen-reader name, first state and place.
#include "windowtest.h"

#include "layout/formdesign.h"
#include "layout/layout.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace Qt::StringLiterals;
using namespace dlt;

namespace {

// Tests the widget's class with qobject_cast, which yields null for a null pointer or an unrelated
// class, so a missing control is false for any kind. Subclasses pass too: a QLabel is also a
// QFrame and would satisfy AnswerFrame.
bool IsOfKind(const QWidget *control, FormKind kind)
{
    switch (kind) {
    case FormKind::TextBox:
        return qobject_cast<const QPlainTextEdit *>(control);
    case FormKind::AnswerFrame:
        return qobject_cast<const QFrame *>(control);
    case FormKind::OptionButton:
        return qobject_cast<const QRadioButton *>(control);
    case FormKind::NameEntry:
        // NameEntry and InfoBox are both a QLineEdit, told apart by the read-only flag alone. The
        // static_cast runs only after the qobject_cast has confirmed the class.
        return qobject_cast<const QLineEdit *>(control) && !static_cast<const QLineEdit *>(control)->isReadOnly();
    case FormKind::InfoBox:
        return qobject_cast<const QLineEdit *>(control) && static_cast<const QLineEdit *>(control)->isReadOnly();
    case FormKind::ComboBox:
        return qobject_cast<const QComboBox *>(control);
    case FormKind::CommandButton:
        return qobject_cast<const QPushButton *>(control);
    case FormKind::Label:
        return qobject_cast<const QLabel *>(control);
    case FormKind::PictureScrollBar:
        return qobject_cast<const QScrollBar *>(control);
    case FormKind::FontList:
        return qobject_cast<const QListWidget *>(control);
    // These two kinds are not tied to a widget class, so being found is enough.
    case FormKind::Ribbon:
    case FormKind::Picture:
        return control != nullptr;
    }
    return false;
}

} // namespace

class FormDesignTest : public QObject
{
    Q_OBJECT

private slots:
    void everyRowIsItsControl();
    void tableNamesEachControlOnce();
};

void FormDesignTest::everyRowIsItsControl()
{
    // The window as built, before its start-up hides the rows of the test's unused choices.
    WindowFixture w;
    w.form = std::make_unique<MainForm>(w.platform, w.bank);
    // On a client at least as large as the font reference every font is the design's.
    w.form->resize(1600, 1000);
    QCoreApplication::processEvents();
    for (const FormControl &row : MainFormDesign()) {
        const char *name = qPrintable(row.objectName);
        auto *control = w.find<QWidget>(row.objectName);
        QVERIFY2(control, name);
        QVERIFY2(IsOfKind(control, row.kind), name);
        // An empty text column leaves that property unchecked instead of demanding an empty value;
        // the tool tip and accessibility columns below work the same way.
        if (!row.container.isEmpty())
            QVERIFY2(control->parentWidget()->objectName() == row.container, name);
        if (!row.toolTip.isEmpty())
            QCOMPARE(control->toolTip(), row.toolTip);
        if (!row.accessibleName.isEmpty())
            QCOMPARE(control->accessibleName(), row.accessibleName);
        if (!row.accessibleDescription.isEmpty())
            QCOMPARE(control->accessibleDescription(), row.accessibleDescription);
        if (row.font) {
            QCOMPARE(control->font().pointSizeF(), row.font->points);
            QCOMPARE(control->font().bold(), row.font->bold);
            QCOMPARE(control->font().italic(), row.font->italic);
        }
        // isHidden() reports the control's own state. isVisible() would also be false when merely
        // the window or a container is not on screen, and so could not be compared with the row.
        QVERIFY2(control->isHidden() == !row.shown, name);
        QVERIFY2(control->isEnabled() == row.enabled, name);
        // A negative slot means the row has no place in the layout table. The test also keeps such
        // a number from the size_t cast below, where it would become a huge index.
        if (row.slot >= 0) {
            QCOMPARE(FindDesignSlot(row.objectName), row.slot);
            QCOMPARE(DesignSlots()[size_t(row.slot)]->rect, row.twips);
        }
    }
}

// Walks the table once without building a window, collecting names and slots as it goes.
void FormDesignTest::tableNamesEachControlOnce()
{
    QSet<QString> names;
    QSet<int> usedSlots;
    for (const FormControl &row : MainFormDesign()) {
        QVERIFY2(!names.contains(row.objectName), qPrintable(row.objectName));
        names.insert(row.objectName);
        if (row.slot >= 0) {
            QVERIFY2(!usedSlots.contains(row.slot), qPrintable(row.objectName));
            usedSlots.insert(row.slot);
            // Together with the check for negatives this bounds a slot to 0 .. LayoutSlotCount -
            // 1.
            QVERIFY(row.slot < LayoutSlotCount);
        }
        if (!row.container.isEmpty()) {
            // A container comes before what it holds.
            QVERIFY2(names.contains(row.container), qPrintable(row.objectName));
        }
    }
    // Names are unique by now, so the set's size equals the number of rows. Adding or removing a
    // control means changing this number.
    QCOMPARE(names.size(), 42);
}

QTEST_MAIN(FormDesignTest)
#include "tst_formdesign.moc"
