#include "tvNotesEditorRows.h"

#include "tvTVPicture.h"

#include <QDate>
#include <QLocale>
#include <QPainter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// Qt 6's long time format carries a zone field that the time of a note never has.
QString WithoutZone(QString format)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\(?t+\\)?"));
    format.remove(zone);
    return format.trimmed();
}

bool Decode(TDateTime value, DateUtils::DateParts& parts)
{
    return std::isfinite(value) && DateUtils::TryDecodeDateTime(value, parts);
}

QChar FoldAscii(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

} // namespace

tvEditorTimeFormat::tvEditorTimeFormat()
    : DateFormat(QLocale().dateFormat(QLocale::ShortFormat)),
      TimeFormat(WithoutZone(QLocale().timeFormat(QLocale::LongFormat)))
{
}

QString tvEditorTimeFormat::Date(TDateTime value) const
{
    DateUtils::DateParts p;
    if (!Decode(value, p)) return {};
    return QLocale().toString(QDate(p.Year, p.Month, p.Day), DateFormat);
}

QString tvEditorTimeFormat::Time(TDateTime value) const
{
    DateUtils::DateParts p;
    if (!Decode(value, p)) return {};
    return QLocale().toString(QTime(p.Hour, p.Minute, p.Second, p.MSec), TimeFormat);
}

QString tvEditorTimeFormat::DateTime(TDateTime value) const
{
    DateUtils::DateParts p;
    if (!Decode(value, p)) return {};
    if (p.Hour == 0 && p.Minute == 0 && p.Second == 0 && p.MSec == 0) return Date(value);
    return Date(value) + u' ' + Time(value);
}

int CompareAsciiNoCase(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = FoldAscii(a[i]).unicode(), y = FoldAscii(b[i]).unicode();
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

// ---- model ----

tvNoteRowsModel::tvNoteRowsModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), Columns(columns), Headers(size_t(columns))
{
}

int tvNoteRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(Items.size());
}

int tvNoteRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : Columns; }

QVariant tvNoteRowsModel::data(const QModelIndex& index, int role) const
{
    const tvNoteItem* row = index.isValid() ? At(index.row()) : nullptr;
    if (!row) return {};
    switch (role) {
    case Qt::DisplayRole:
        return Look.CellText ? Look.CellText(*row, index.column()) : QString();
    case Qt::ForegroundRole:
        if (Look.TextColor) return tvQColor(Look.TextColor(*row));
        return {};
    case Qt::BackgroundRole:
        if (row->SearchMark) return tvQColor(SearchMarkColor);
        if (row->Checked) return tvQColor(CheckedColor);
        return {};
    case Qt::CheckStateRole:
        if (index.column() == 0) return row->Checked ? Qt::Checked : Qt::Unchecked;
        return {};
    case Qt::ToolTipRole:
        if (index.column() != 1 || !Look.Hint) return {};
        // Shown as written: markup in a note is text, not formatting.
        return Qt::convertFromPlainText(QString(Look.Hint(*row)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")),
                                        Qt::WhiteSpacePre);
    default:
        return {};
    }
}

bool tvNoteRowsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    tvNoteItem* row = index.isValid() ? At(index.row()) : nullptr;
    if (!row || role != Qt::CheckStateRole || index.column() != 0) return false;
    const bool on = value.toInt() == Qt::Checked;
    if (on != row->Checked) CheckedCount += on ? 1 : -1;
    row->Checked = on;
    RowChanged(index.row());
    emit CheckToggled();
    return true;
}

Qt::ItemFlags tvNoteRowsModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant tvNoteRowsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns) return {};
    return Headers[size_t(section)];
}

bool tvNoteRowsModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant& value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= Columns) return false;
    Headers[size_t(section)] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

void tvNoteRowsModel::sort(int column, Qt::SortOrder order)
{
    if (Items.size() < 2 || !Keys) return;
    std::vector<const tvNoteItem*> rows;
    rows.reserve(Items.size());
    for (const auto& item : Items) rows.push_back(item.get());
    const Comparison compare = Keys(rows, column);
    if (!compare) return;
    std::vector<int> place(Items.size());
    std::iota(place.begin(), place.end(), 0);
    const bool descending = order == Qt::DescendingOrder;
    std::stable_sort(place.begin(), place.end(),
                     [&](int a, int b) { return descending ? compare(b, a) < 0 : compare(a, b) < 0; });

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<int> newPlace(Items.size());
    std::vector<std::unique_ptr<tvNoteItem>> sorted(Items.size());
    for (size_t i = 0; i < place.size(); ++i) {
        sorted[i] = std::move(Items[size_t(place[i])]);
        newPlace[size_t(place[i])] = int(i);
    }
    Items = std::move(sorted);
    OrderChanged();
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) after.append(this->index(newPlace[size_t(index.row())], index.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int tvNoteRowsModel::FindRow(const QByteArray& uid) const
{
    if (!PlacesValid) {
        Places.clear();
        Places.reserve(qsizetype(Items.size()));
        // The first row of a UID counts, as a walk in list order finds it.
        for (size_t i = 0; i < Items.size(); ++i)
            if (!Places.contains(Items[i]->UID)) Places.insert(Items[i]->UID, int(i));
        PlacesValid = true;
    }
    return Places.value(uid, -1);
}

void tvNoteRowsModel::Reset(std::vector<std::unique_ptr<tvNoteItem>> rows)
{
    beginResetModel();
    Items = std::move(rows);
    CheckedCount = int(std::count_if(Items.begin(), Items.end(), [](const auto& item) { return item->Checked; }));
    OrderChanged();
    endResetModel();
}

void tvNoteRowsModel::Append(std::unique_ptr<tvNoteItem> row)
{
    const int n = int(Items.size());
    beginInsertRows({}, n, n);
    if (PlacesValid && !Places.contains(row->UID)) Places.insert(row->UID, n);
    if (row->Checked) ++CheckedCount;
    Items.push_back(std::move(row));
    endInsertRows();
}

void tvNoteRowsModel::RemoveAt(int row)
{
    if (!At(row)) return;
    beginRemoveRows({}, row, row);
    if (Items[size_t(row)]->Checked) --CheckedCount;
    const QByteArray uid = Items[size_t(row)]->UID;
    Items.erase(Items.begin() + row);
    if (PlacesValid) {
        // One notification removes one row: the places shift instead of being made again.
        Places.remove(uid);
        for (auto it = Places.begin(); it != Places.end(); ++it)
            if (it.value() > row) --it.value();
        for (size_t i = 0; i < Items.size(); ++i)
            if (Items[i]->UID == uid) {
                Places.insert(uid, int(i));
                break;
            }
    }
    endRemoveRows();
}

void tvNoteRowsModel::RowChanged(int row)
{
    if (At(row)) emit dataChanged(index(row, 0), index(row, Columns - 1));
}

void tvNoteRowsModel::RowsChanged(int first, int last)
{
    if (At(first) && At(last) && first <= last) emit dataChanged(index(first, 0), index(last, Columns - 1));
}

void tvNoteRowsModel::AllRowsChanged()
{
    if (!Items.empty()) emit dataChanged(index(0, 0), index(int(Items.size()) - 1, Columns - 1));
}

bool tvNoteRowsModel::HasChecked() const { return CheckedCount > 0; }

// ---- grid ----

void tvGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->state & QStyle::State_Selected) option->font.setBold(true);
}

void tvGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyledItemDelegate::paint(painter, option, index);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    const QRect r = option.rect;
    painter->drawLine(r.bottomLeft(), r.bottomRight());
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}
