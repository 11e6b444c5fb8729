// What a reader of a window reads, and the words in it that are written in Latin letters.
#pragma once

#include <QString>
#include <QStringList>

class QMenu;
class QWidget;

namespace dlt {

// The words of two Latin letters or more in a text that a student or teacher would have to
// read. Left out as names rather than words: file names, extensions and paths (a token with a
// dot before a letter or digit, a slash, a backslash, an asterisk or an underscore), Roman
// numerals up to VI (the numbering of choices), and a menu item's shortcut (after a tab), which
// names the keys as they are printed on them.
QStringList LatinWords(const QString &text);

// Every text a reader sees in a window and what it holds while it is shown: captions, texts,
// tooltips, the entries of lists, combo boxes, tabs and tables, the headers of item views,
// and the items of its menus, through their submenus. Controls hidden in the window are left
// out, as are the cells of item views that show the file system or font names (data, not words).
QStringList VisibleTexts(const QWidget *window);
QStringList MenuTexts(const QMenu *menu);

// The texts, each without the pieces given (the test's own texts: questions, choices...).
QStringList Without(const QStringList &texts, QStringList pieces);

} // namespace dlt
