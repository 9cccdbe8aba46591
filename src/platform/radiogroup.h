#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>

class QRadioButton;

namespace sharetide {

// A captioned group of radio buttons laid out in columns, with one item or
// none selected. The group is one stop in the tab order (arrows move the
// selection) and Enter on it moves the focus on as in an edit. Both editors
// use it.
class TRadioGroup : public QGroupBox {
    Q_OBJECT

public:
    TRadioGroup(const QString& caption, const QStringList& items, int columns, QWidget* parent);

    // -1 when no item is selected.
    int ItemIndex() const;
    // An index that no item has selects none.
    void SetItemIndex(int index);
    QRadioButton* Item(int index) const { return m_items.at(index); }

Q_SIGNALS:
    // The selection moved to another item, whether the user or the program
    // moved it.
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void ArrangeItems();
    void SetTabStop(QRadioButton* stop);

    QList<QRadioButton*> m_items;
    int m_columns;
};

} // namespace sharetide
