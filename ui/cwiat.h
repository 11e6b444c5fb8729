// Cwiat ("Цвят/шрифт"): the modal dialog in which the user mixes the four colours of the main
// window from red, green and blue sliders and picks the text boxes' font and size. It works on
// a copy of AppearanceList; "Запис" writes the copy back into the list it hands out, "Отказ"
// and the close button drop it.
#pragma once

#include "layout/appearance.h"

#include <QDialog>
#include <QStringList>

#include <array>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSlider;

namespace dlt {

class Cwiat : public QDialog
{
    Q_OBJECT

public:
    // Loads the dialog from the list: its numbers, its font names (rows 19 on) and the
    // sliders of the window colour, option 0 being selected.
    explicit Cwiat(const QStringList &appearanceList, QWidget *parent = nullptr);

    // Recomputes the mixed colour from the sliders, shows it on the selected element's place
    // and on picColor, and stores it with the slider values in the element's entries.
    void Update();

    // Whether "Запис" closed the dialog.
    bool saved() const { return m_saved; }
    // The list as given, or as "Запис" wrote it.
    QStringList appearanceList() const { return m_list; }
    const DialogValues &dialogValues() const { return m_values; }

private:
    void Load();
    void FillDialogFontList();
    void OptionClick(int index);
    void FontListClick();
    void SizeListClick();
    void Save();

    int selectedOption() const;
    void showElementColour(int option, const QColor &colour);
    void setSliders(int redEntry, int greenEntry, int blueEntry);

    QStringList m_list;
    DialogValues m_values;
    bool m_saved = false;

    QWidget *m_surface; // the client area below the menu bar; its back colour is the dialog's
    QLabel *picColor;
    std::array<QLabel *, 9> Label_Cv{};
    std::array<QSlider *, 3> Slider1{};
    std::array<QLabel *, 3> Label_ST{};
    std::array<QRadioButton *, AppearanceElementCount> Option1{};
    QLineEdit *Text_Cv0;
    QListWidget *List_font0;
    QListWidget *List_font1;
    QAction *mnu_zapis;
    QAction *mnu_Otkaz;
};

} // namespace dlt
