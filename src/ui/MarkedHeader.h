#pragma once
// The header of a list whose records the window sorts itself (the result and correction lists,
// the meal results) instead of the grid's own header sort: a click on a caption only tells the
// window (sectionClicked), and the column the list is sorted by is drawn light green
// RGB(192, 255, 192) with black text. The other captions show in the system's button colours,
// or, until the window says otherwise, in the lists' load colours (RGB(230, 230, 230) with text
// RGB(27, 27, 27)) where the window asks for them.
#include <QColor>
#include <QHeaderView>

namespace ui {

class ListGrid;

inline const QColor kSortMarkColor(0xC0, 0xFF, 0xC0);
inline const QColor kLoadHeaderColor(230, 230, 230);
inline const QColor kLoadHeaderTextColor(27, 27, 27);

class MarkedHeader : public QHeaderView {
    Q_OBJECT
public:
    // Puts a marked header in the grid's place of its own, with its look; the grid's header sort
    // goes off.
    static MarkedHeader* install(ListGrid* grid);

    // The column drawn as the sort column (-1: none).
    void setMarked(int column);
    int marked() const { return marked_; }
    // Captions in the load colours (true) or in the system's button colours (false, the default).
    void setLoadColours(bool on);
    bool loadColours() const { return loadColours_; }
    // The background a caption is drawn with (invalid: the style's own).
    QColor sectionColor(int column) const;

protected:
    explicit MarkedHeader(QWidget* parent);
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int marked_ = -1;
    bool loadColours_ = false;
};

} // namespace ui
