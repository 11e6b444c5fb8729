// A registration entry with its list: the number in class, the class. A screen reader names it
// by what it asks for ("Номер в клас") and reads what it holds as its value, before and after
// registration alike; the toolkit's own combo box takes its text for its name on Linux.
#pragma once

#include <QComboBox>

namespace dlt {

class EntryComboBox : public QComboBox
{
    Q_OBJECT

public:
    explicit EntryComboBox(QWidget *parent = nullptr);
};

} // namespace dlt
