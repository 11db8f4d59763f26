#pragma once
// The rows of the notes editor's two lists: one record per note, a table model that holds the
// rows in display order, the sort of each list and the grid the lists are drawn with.
#include "TDateTime.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStyledItemDelegate>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class tvNoteItem {
public:
    QByteArray UID;
    int32_t RowNumber = -1;
    QString Header;
    QString Text;
    int32_t Status = -1;
    int32_t AlarmKind = -1;
    int32_t AppearKind = -1;
    TDateTime AppearTime = 0.0;
    bool SearchMark = false;
    // The row's check box.
    bool Checked = false;
};

// Dates and times as the editor shows them: the locale's short date and long time, without
// the zone field Qt adds to the long time. Values outside the years 1..9999 give "".
class tvEditorTimeFormat {
public:
    tvEditorTimeFormat();
    QString Date(TDateTime value) const;
    QString Time(TDateTime value) const;
    // The time left out at exactly midnight.
    QString DateTime(TDateTime value) const;

    QString DateFormat;
    QString TimeFormat;
};

// Case-insensitive where only a-z and A-Z fold together; every other unit by its value.
int CompareAsciiNoCase(const QString& a, const QString& b);

class tvNoteRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // What the editor gives the model: the texts, colours and hint of a row.
    struct Looks {
        std::function<QString(const tvNoteItem&, int)> CellText;
        std::function<int32_t(const tvNoteItem&)> TextColor; // TColor
        std::function<QString(const tvNoteItem&)> Hint;
    };
    // Compares rows a and b of the rows as they stood when the sort began: below 0 when a
    // belongs before b in ascending order. Made once per sort, so keys are derived once.
    using Comparison = std::function<int(int a, int b)>;
    using SortKeys = std::function<Comparison(const std::vector<const tvNoteItem*>& rows, int column)>;

    static constexpr int32_t SearchMarkColor = 0xC6FFC6;
    static constexpr int32_t CheckedColor = 0xC1FFFF;

    tvNoteRowsModel(int columns, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role) override;
    // Stable: equal rows keep their order, so a row appended after a sort stays behind them.
    void sort(int column, Qt::SortOrder order) override;

    // Every row in display order; the model owns them.
    const std::vector<std::unique_ptr<tvNoteItem>>& Rows() const { return Items; }
    tvNoteItem* At(int row) const { return row >= 0 && row < int(Items.size()) ? Items[size_t(row)].get() : nullptr; }
    // The display place of the first row with this UID, -1 when none. Looked up in a hash
    // that is made again after a change of the rows' order.
    int FindRow(const QByteArray& uid) const;
    void Reset(std::vector<std::unique_ptr<tvNoteItem>> rows);
    void Append(std::unique_ptr<tvNoteItem> row);
    void RemoveAt(int row);
    // The row's cells are drawn again.
    void RowChanged(int row);
    void RowsChanged(int first, int last);
    void AllRowsChanged();
    bool HasChecked() const;

    Looks Look;
    SortKeys Keys;
    // The list's sort as its header shows it.
    int SortColumn = 0;
    Qt::SortOrder SortOrder = Qt::AscendingOrder;

signals:
    // A check box changed by the user.
    void CheckToggled();

private:
    void OrderChanged() { PlacesValid = false; }

    int Columns;
    std::vector<std::unique_ptr<tvNoteItem>> Items;
    // Rows whose check box is set.
    int CheckedCount = 0;
    mutable QHash<QByteArray, int> Places;
    mutable bool PlacesValid = false;
    std::vector<QString> Headers;
};

// Grid lines under and beside every cell, and the selected row's text in bold.
class tvGridDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
