/*
 * Gathers the strings a window shows and finds the words in them written in Latin letters.
 * VisibleTexts and MenuTexts walk widgets, actions and item models, and the Add helpers append
 * every string that is not blank to one list passed by reference, in the order of the walk and
 * with repeats kept. LatinWords and Without work on plain strings and need no widget. Nothing is
 * kept between calls except constant patterns.
 */
#include "latinwords.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace dlt {

QStringList LatinWords(const QString &text)
{
    // Not anchored, so a word is a run of letters inside a token: "Qt6-based" gives "Qt" and
    // "based", while "x2" gives nothing.
    static const QRegularExpression latin(u"[A-Za-z]{2,}"_s);
    // One match anywhere drops the whole token: "data.txt" and "and/or" go, while "end." stays
    // because nothing follows its dot.
    static const QRegularExpression fileName(u"[\\\\/*_]|\\.\\w"_s);
    // The numbering of choices in Roman numerals (Setting 41: "I.", "ii)").
    static const QRegularExpression roman(u"^(I|II|III|IV|V|VI|i|ii|iii|iv|v|vi)$"_s);
    QStringList words;
    for (QString line : text.split(u'\n')) {
        // The mnemonic mark must go before matching: "E&xit" would otherwise be cut to "xit",
        // since the single "E" is too short.
        line = line.section(u'\t', 0, 0).remove(u'&');
        for (const QString &token : line.split(QRegularExpression(u"\\s+"_s), Qt::SkipEmptyParts)) {
            if (token.contains(fileName))
                continue;
            for (auto it = latin.globalMatch(token); it.hasNext();) {
                const QString word = it.next().captured();
                // The anchors compare the whole run: "iv" is dropped, but "vii" is reported.
                if (!roman.match(word).hasMatch())
                    words << word;
            }
        }
    }
    return words;
}

namespace {

void Add(QStringList &texts, const QString &text)
{
    if (!text.trimmed().isEmpty())
        texts << text;
}

void AddActions(QStringList &texts, const QList<QAction *> &actions)
{
    for (const QAction *action : actions) {
        // Skipping here also leaves out the submenu of a hidden action.
        if (!action->isVisible())
            continue;
        Add(texts, action->text());
        // An action without a tooltip of its own returns one made from its text, so an equal
        // tooltip is not added a second time.
        if (action->toolTip() != QString(action->text()).remove(u'&'))
            Add(texts, action->toolTip());
        Add(texts, action->statusTip());
        // MenuTexts calls back into AddActions, which takes the walk through submenus of any
        // depth. It adds the menu's title too, so a submenu's caption can appear twice.
        if (action->menu())
            texts << MenuTexts(action->menu());
    }
}

// Views of data that are names rather than words: the file system, the list of fonts.
bool ShowsNames(const QAbstractItemView *view)
{
    return qobject_cast<const QFileSystemModel *>(view->model()) || view->objectName() == u"List_font(0)"
        || view->objectName() == u"sidebar" || view->objectName() == u"listView" || view->objectName() == u"treeView";
}

void AddView(QStringList &texts, const QAbstractItemView *view)
{
    const QAbstractItemModel *model = view->model();
    if (!model)
        return;
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        const int count = orientation == Qt::Horizontal ? model->columnCount() : model->rowCount();
        for (int section = 0; section < count; ++section) {
            Add(texts, model->headerData(section, orientation, Qt::DisplayRole).toString());
            Add(texts, model->headerData(section, orientation, Qt::ToolTipRole).toString());
        }
    }
    // The headers are already collected by now, so a view of names still has its column titles
    // checked.
    if (ShowsNames(view))
        return;
    // Reads only the rows directly under the root index; the children of a tree's rows are not
    // visited.
    for (int row = 0; row < model->rowCount(view->rootIndex()); ++row) {
        for (int column = 0; column < model->columnCount(view->rootIndex()); ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            Add(texts, index.data(Qt::DisplayRole).toString());
            Add(texts, index.data(Qt::ToolTipRole).toString());
        }
    }
}

// The casts accept subclasses, so a QTableWidget is read as an item view.
void AddWidget(QStringList &texts, const QWidget *w)
{
    Add(texts, w->toolTip());
    Add(texts, w->whatsThis());
    Add(texts, w->statusTip());
    if (const auto *label = qobject_cast<const QLabel *>(w))
        Add(texts, label->text());
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        Add(texts, button->text());
    if (const auto *group = qobject_cast<const QGroupBox *>(w))
        Add(texts, group->title());
    if (const auto *line = qobject_cast<const QLineEdit *>(w)) {
        Add(texts, line->text());
        Add(texts, line->placeholderText());
    }
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(w))
        Add(texts, plain->toPlainText());
    // Plain text keeps the tag names of the HTML from being taken for Latin words.
    if (const auto *rich = qobject_cast<const QTextEdit *>(w))
        Add(texts, rich->toPlainText());
    if (const auto *spin = qobject_cast<const QAbstractSpinBox *>(w)) {
        Add(texts, spin->text());
        Add(texts, spin->specialValueText());
    }
    if (const auto *combo = qobject_cast<const QComboBox *>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            Add(texts, combo->itemText(i));
            Add(texts, combo->itemData(i, Qt::ToolTipRole).toString());
        }
    }
    if (const auto *tabs = qobject_cast<const QTabBar *>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            Add(texts, tabs->tabText(i));
            Add(texts, tabs->tabToolTip(i));
        }
    }
    if (const auto *view = qobject_cast<const QAbstractItemView *>(w))
        AddView(texts, view);
    if (const auto *bar = qobject_cast<const QStatusBar *>(w))
        Add(texts, bar->currentMessage());
    if (const auto *menuBar = qobject_cast<const QMenuBar *>(w))
        AddActions(texts, menuBar->actions());
}

} // namespace

QStringList MenuTexts(const QMenu *menu)
{
    // The menu's own visibility is not asked, because a closed pop-up is hidden although its items
    // can be reached.
    QStringList texts;
    Add(texts, menu->title());
    AddActions(texts, menu->actions());
    return texts;
}

QStringList VisibleTexts(const QWidget *window)
{
    QStringList texts;
    Add(texts, window->windowTitle());
    AddWidget(texts, window);
    // isVisibleTo leaves out what is hidden inside the window, yet works when the window itself is
    // not on screen.
    for (const QWidget *w : window->findChildren<QWidget *>()) {
        // A menu is read through the bar or the control that opens it.
        if (w->isVisibleTo(window) && !qobject_cast<const QMenu *>(w))
            AddWidget(texts, w);
    }
    return texts;
}

QStringList Without(const QStringList &texts, QStringList pieces)
{
    // The longest first, so that a piece inside another goes with it.
    pieces.removeAll(QString());
    // With "net" and "planet", the text "planet" goes whole; taking "net" first would leave "pla".
    std::sort(pieces.begin(), pieces.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QStringList left;
    for (QString text : texts) {
        for (const QString &piece : pieces)
            text.replace(piece, u" "_s);
        // Added even if only spaces remain, so the result has one entry for each text, in the same
        // order.
        left << text;
    }
    return left;
}

} // namespace dlt
