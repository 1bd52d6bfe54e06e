#pragma once
// The program's check list box: a list of items with a check box each.
#include <QListWidget>

class TqvCheckListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit TqvCheckListBox(QWidget *parent = nullptr);

    int32_t HotIndex = -1;   // item under the mouse; -1 none
    int32_t ClickIndex = -1; // item last toggled by a click; -1 none

    // Appends an unchecked item; returns its index.
    int32_t AddItem(const QString &s);
    bool Checked(int32_t i) const;
    void SetChecked(int32_t i, bool b);
};
