/*
 * Replaces a grid's horizontal header with one that paints chosen captions in fixed colours.
 * install copies the old header's font, palette and height, switches off the grid's header sort,
 * keeps clicks and refits the columns. setMarked and setLoadColours store their state and repaint
 * the header, and paintSection draws each caption with the colour that sectionColor picks, or lets
 * QHeaderView draw it when that colour is invalid.
 */
#include "ui/MarkedHeader.h"

#include "ui/ListGrid.h"

#include <QPainter>

namespace ui {

MarkedHeader::MarkedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

MarkedHeader* MarkedHeader::install(ListGrid* grid)
{
    const QHeaderView* plain = grid->horizontalHeader();
    auto* header = new MarkedHeader(grid);
    header->setFont(plain->font());
    header->setPalette(plain->palette());
    // The plain header's minimum height becomes the fixed height, so the row of captions keeps the
    // grid's usual size.
    header->setFixedHeight(plain->minimumHeight());
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    grid->setHorizontalHeader(header);
    grid->setHeaderSorting(false);
    // Set after the grid's own sort is off, so that a click still emits sectionClicked, which
    // QHeaderView sends only from clickable sections.
    header->setSectionsClickable(true);
    grid->fitColumns();
    return header;
}

void MarkedHeader::setMarked(int column)
{
    marked_ = column;
    viewport()->update();
}

void MarkedHeader::setLoadColours(bool on)
{
    loadColours_ = on;
    viewport()->update();
}

QColor MarkedHeader::sectionColor(int column) const
{
    // The marked column wins over the load colours: with marked_ 2 and load colours on, column 2
    // is green and the others grey; with them off, the others fall back to the style.
    if (column == marked_)
        return kSortMarkColor;
    return loadColours_ ? kLoadHeaderColor : QColor();
}

void MarkedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    const QColor fill = sectionColor(logicalIndex);
    if (!fill.isValid()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    // Saved and restored so that the pen and font set here do not carry over to the next section.
    painter->save();
    painter->fillRect(rect, fill);
    painter->setPen(palette().color(QPalette::Mid));
    // Shrunk by one pixel so the one-pixel outline stays inside the section's rectangle.
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->setPen(logicalIndex == marked_ ? QColor(Qt::black) : kLoadHeaderTextColor);
    painter->setFont(font());
    painter->drawText(rect, Qt::AlignCenter, model()->headerData(logicalIndex, Qt::Horizontal).toString());
    painter->restore();
}

} // namespace ui
