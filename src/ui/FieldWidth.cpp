#include "ui/FieldWidth.h"

#include <QEvent>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QIntValidator>
#include <QLineEdit>
#include <QStyle>
#include <QVariant>

#include <cmath>

namespace ui {

namespace {

const char* const kKindProperty = "valueKind";
const char* const kRangeProperty = "valueRange";
const QString kFitterName = QStringLiteral("FieldFitter");

// Keeps its field at least as wide as the widest value the field shows, measured again when
// the field's font or style changes or its validator's range moves; a width the window sets
// afterwards (setFixedWidth) is widened again as the field takes it.
class FieldFitter : public QObject {
public:
    explicit FieldFitter(QLineEdit* field) : QObject(field), field_(field)
    {
        setObjectName(kFitterName);
        field->installEventFilter(this);
        if (const QValidator* v = field->validator())
            connect(v, &QValidator::changed, this, &FieldFitter::fit);
        fit();
    }

    void fit()
    {
        const QString widest = widestValueOf(field_);
        need_ = widest.isEmpty() ? 0 : fieldWidthFor(field_, widest);
        keepNeed();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == field_) {
            switch (event->type()) {
            case QEvent::FontChange:
            case QEvent::StyleChange: fit(); break;
            case QEvent::Resize: keepNeed(); break;
            default: break;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void keepNeed()
    {
        if (field_->maximumWidth() < need_)
            field_->setMaximumWidth(need_);
        if (field_->minimumWidth() < need_)
            field_->setMinimumWidth(need_);
    }

    QLineEdit* field_;
    int need_ = 0;
};

void keepFitted(QLineEdit* field)
{
    // The fitter has no meta-object of its own: it is found by its name.
    if (auto* fitter = dynamic_cast<FieldFitter*>(field->findChild<QObject*>(kFitterName, Qt::FindDirectChildrenOnly)))
        fitter->fit();
    else
        new FieldFitter(field);
}

} // namespace

void fitToValues(QLineEdit* field, ValueKind kind)
{
    field->setProperty(kKindProperty, int(kind));
    keepFitted(field);
}

void fitToNumbers(QLineEdit* field, qint64 low, qint64 high, bool grouped)
{
    field->setProperty(kRangeProperty, QVariantList{low, high, grouped});
    keepFitted(field);
}

void fitToValues(QLineEdit* field) { keepFitted(field); }

ValueKind valueKindOf(const QLineEdit* field)
{
    const QVariant kind = field->property(kKindProperty);
    return kind.isValid() ? ValueKind(kind.toInt()) : ValueKind::Text;
}

std::optional<NumberRange> numberRangeOf(const QLineEdit* field)
{
    const QVariantList range = field->property(kRangeProperty).toList();
    if (range.size() != 3)
        return std::nullopt;
    return NumberRange{range[0].toLongLong(), range[1].toLongLong(), range[2].toBool()};
}

QString widestValueOf(const QLineEdit* field)
{
    const QFontMetricsF metrics(field->font());
    if (const ValueKind kind = valueKindOf(field); kind != ValueKind::Text)
        return widestValue(kind, metrics);
    if (const auto range = numberRangeOf(field))
        return widestNumber(range->low, range->high, metrics, range->grouped);
    if (const auto* numbers = qobject_cast<const QIntValidator*>(field->validator()))
        return widestNumber(numbers->bottom(), numbers->top(), metrics);
    if (!field->inputMask().isEmpty())
        return widestMasked(field->inputMask(), metrics);
    return QString();
}

int fieldWidthFor(const QLineEdit* field, const QString& text)
{
    // The field's size hint is its frame, margins and side widgets around room for 17 'x' at its
    // font; the same around this text is the width that shows it whole. The field draws a text
    // that fits with one pixel and its cursor beyond it, and scrolls one that does not.
    const int hintRoom = QFontMetrics(field->font()).horizontalAdvance(QLatin1Char('x')) * 17;
    const int textWidth = int(std::ceil(QFontMetricsF(field->font()).horizontalAdvance(text)));
    const int cursor = field->style()->pixelMetric(QStyle::PM_TextCursorWidth, nullptr, field);
    return field->sizeHint().width() - hintRoom + textWidth + 1 + cursor;
}

} // namespace ui
