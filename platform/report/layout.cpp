// Pagination: the rows are sorted by the groups, turned into a sequence of laid-out bands
// (blocks), and the blocks are placed on pages once; page headers and footers and the page
// numbers are filled in when the number of pages is known.
#include "platform/report/document.h"
#include "platform/report/error.h"
#include "platform/report/fonts.h"
#include "platform/report/format.h"
#include "platform/text/format.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <numeric>
#include <optional>

namespace report {

namespace {

// Slack in millimetres for comparing positions, so that rounding in summed heights does not push a
// band that fits exactly onto another page.
constexpr double eps = 1e-6;

// Where a block of the report sits in the data: the position of its row in the sorted
// order, or -1 when the report has no rows.
struct Context {
    // Positions index Layout::order_, not DataSet::rows; value() translates between them.
    int pos = -1;
    int page = 0, pages = 0; // known only for page headers and footers
};

// A laid-out band: items relative to its top. Page-number texts are filled in last.
struct Deferred {
    // Index of the placeholder TextItem in the item list that goes with this record. Whoever moves
    // items to another list must renumber it, as put() and split() do.
    size_t item;
    Element::SpecialKind kind;
    // The element's box is kept because the final text has another width and must be aligned
    // again.
    double boxX, boxWidth;
    Align align;
};
struct Laid {
    double height = 0;
    std::vector<Item> items;
    std::vector<Deferred> deferred;
};

// One band instance on its way to a page, with the break and keep rules that paginate() applies to
// it.
struct Block {
    Laid laid;
    int pos = -1;
    bool reportHeader = false;
    bool newPageBefore = false, newPageAfter = false, keepTogether = true;
    bool keepWithNext = false;
    // Zero means no such group: paginate() acts when this index is greater than the block's own.
    size_t keepUntil = 0; // last block of a group kept on one page
};

// A page being filled. The page header and footer are not among its items until finish() adds
// them.
struct PageState {
    Page page;
    std::vector<Deferred> deferred;
    // Top of the page header in page millimetres; -1 until reserveHeader() or newPage() gives it a
    // place.
    double headerY = -1;
    // First and last row positions put on the page, which the page header and footer show; -1 when
    // it has none.
    int firstPos = -1, lastPos = -1;
    // Set by put(), not by reserving the header, so a page with just its header space taken still
    // counts as empty and is not left behind blank.
    bool content = false;
};

double itemTop(const Item &item, const Fonts &fonts)
{
    // Undoes what textItem() did: the baseline lies one ascent below the top of the line.
    if (auto t = std::get_if<TextItem>(&item))
        return t->baseline - fonts.ascent(t->font);
    // A line may be drawn upwards, so either end can be the top one.
    if (auto l = std::get_if<LineItem>(&item))
        return std::min(l->line.y1(), l->line.y2());
    if (auto b = std::get_if<BoxItem>(&item))
        return b->rect.top();
    return std::get<PictureItem>(item).rect.top();
}

double itemBottom(const Item &item, const Fonts &fonts)
{
    // A text ends one full line height below its top, leading included, so stacked lines touch
    // without overlapping.
    if (auto t = std::get_if<TextItem>(&item))
        return t->baseline - fonts.ascent(t->font) + fonts.lineHeight(t->font);
    if (auto l = std::get_if<LineItem>(&item))
        return std::max(l->line.y1(), l->line.y2());
    if (auto b = std::get_if<BoxItem>(&item))
        return b->rect.bottom();
    return std::get<PictureItem>(item).rect.bottom();
}

void shift(Item &item, double dx, double dy)
{
    // Text moves by its baseline and a line by both ends; boxes and pictures share the branch that
    // moves their rect.
    std::visit(
        [&](auto &i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, TextItem>) {
                i.x += dx;
                i.baseline += dy;
            } else if constexpr (std::is_same_v<T, LineItem>) {
                i.line.translate(dx, dy);
            } else {
                i.rect.translate(dx, dy);
            }
        },
        item);
}

// Lays out one report in one run(). It keeps references to the template and the data, and uses
// Element addresses as cache keys, so both must stay alive and unchanged until run() returns. The
// results are moved out at the end, so an instance serves once.
class Layout {
public:
    Layout(const Template &t, const DataSet &d, const QDateTime &printed)
        : t_(t), d_(d), printed_(printed), fonts_(Fonts::get())
    {
    }

    Document run()
    {
        // The order matters: parameters must be known before conditions are tested, rows sorted
        // before value() can find them, and the header measured before any page can tell how much
        // room it has.
        bindFields();
        sortRows();
        buildTable();
        measureHeader();
        if (t_.labels)
            paginateLabels();
        else
            paginate(buildBlocks());
        return finish();
    }

private:
    // ---- data -------------------------------------------------------------------------

    int column(const QString &name)
    {
        // Remembers the lookup by the name as written, since find() is otherwise asked again for
        // every value printed.
        auto it = columns_.constFind(name);
        if (it != columns_.constEnd())
            return *it;
        const int c = d_.find(name);
        if (c < 0)
            throw Error(Error::Data,
                        QStringLiteral("El campo \"%1\" de la plantilla no está en los datos del informe")
                            .arg(name));
        columns_.insert(name, c);
        return c;
    }

    // Looks up every field the band uses, so that a missing one fails at once even if the band is
    // suppressed or there are no rows.
    void bindBand(const Band &b)
    {
        auto conditions = [&](const std::vector<Condition> &list) {
            for (const Condition &c : list)
                if (!c.onParameter)
                    column(c.name);
        };
        conditions(b.suppressIf);
        for (const Element &e : b.elements) {
            conditions(e.suppressIf);
            // A summary without a name has no column to bind; Count uses that form to count rows.
            if (e.type == Element::Field || (e.type == Element::Summary && !e.name.isEmpty()))
                column(e.name);
        }
    }

    void bindFields()
    {
        for (const Band *b : {&t_.reportHeader, &t_.pageHeader, &t_.detail, &t_.reportFooter,
                              &t_.pageFooter})
            bindBand(*b);
        for (const Group &g : t_.groups) {
            column(g.field);
            bindBand(g.header);
            bindBand(g.footer);
        }
        for (const Parameter &p : t_.parameters)
            params_.insert(p.name, p.value);
    }

    const Value &value(int pos, int col) const
    {
        // Position -1, an empty report, reads as Null in every column, so bands such as the report
        // header can still be laid out.
        static const Value null;
        return pos < 0 ? null : d_.rows[size_t(order_[size_t(pos)])][size_t(col)];
    }

    void sortRows()
    {
        order_.resize(d_.rows.size());
        // Starts as 0, 1, 2 ... and is sorted in place of the rows, which stay untouched.
        std::iota(order_.begin(), order_.end(), 0);
        std::vector<std::pair<int, Group::Order>> keys;
        // A group in original order adds no sort key; its instances are the runs of equal values
        // as the rows come.
        for (const Group &g : t_.groups)
            if (g.order != Group::Original)
                keys.emplace_back(column(g.field), g.order);
        // The sort is stable, so rows with equal group values keep the order in which the data
        // brought them.
        if (!keys.empty())
            std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
                for (const auto &[col, ord] : keys) {
                    const int c = Value::compare(d_.rows[size_t(a)][size_t(col)],
                                                 d_.rows[size_t(b)][size_t(col)]);
                    if (c)
                        return ord == Group::Ascending ? c < 0 : c > 0;
                }
                return false;
            });
        // Group instances: for each level, the first and one-past-last position of the
        // instance that holds each position.
        const int n = int(order_.size());
        for (size_t level = 0; level < t_.groups.size(); ++level) {
            auto &start = start_[level];
            auto &end = end_[level];
            start.assign(size_t(n), 0);
            end.assign(size_t(n), n);
            // Forward for the starts, backward for the ends, each taking its neighbour's value
            // unless a group begins between them. Values A, A, B give starts 0, 0, 2 and ends 2,
            // 2, 3.
            for (int p = 0; p < n; ++p)
                start[size_t(p)] = p > 0 && !breaks(p, int(level)) ? start[size_t(p - 1)] : p;
            for (int p = n - 1; p >= 0; --p)
                end[size_t(p)] = p + 1 < n && !breaks(p + 1, int(level)) ? end[size_t(p + 1)] : p + 1;
        }
    }

    // Whether a new instance of group `level` (0-based) starts at position p.
    bool breaks(int p, int level)
    {
        if (p == 0)
            return true;
        // A change in an outer group also starts a new inner one, even if the inner value repeats:
        // going from (A, 1) to (B, 1) breaks level 1 as well as level 0.
        for (int l = 0; l <= level; ++l) {
            const int col = column(t_.groups[size_t(l)].field);
            if (Value::compare(value(p, col), value(p - 1, col)) != 0)
                return true;
        }
        return false;
    }

    // The half-open range of positions a summary covers: `over` 0 is the whole report, 1 the
    // outermost group's instance that holds pos, 2 the next level's.
    std::pair<int, int> range(int pos, int over) const
    {
        if (over == 0 || pos < 0)
            return {0, int(order_.size())};
        return {start_[size_t(over - 1)][size_t(pos)], end_[size_t(over - 1)][size_t(pos)]};
    }

    // ---- values -----------------------------------------------------------------------

    Value summary(const Element &e, int pos)
    {
        // Element and first position identify the result, because an element's level is fixed and
        // instances of one level start at different rows. A total shown in several bands' places
        // is thus added up once per instance.
        const auto [from, to] = range(pos, e.over);
        const auto key = std::make_pair(&e, from);
        if (auto it = summaries_.find(key); it != summaries_.end())
            return it->second;
        const int col = e.name.isEmpty() ? -1 : column(e.name);
        Value result;
        if (e.function == Element::Count) {
            qint64 n = 0;
            // Without a column every row counts; with one, the rows where it is not Null.
            for (int p = from; p < to; ++p)
                n += col < 0 || !value(p, col).isNull();
            result = Value::integer(n);
        } else if (e.function == Element::Sum) {
            result = sum(col, from, to, e.name);
        } else {
            for (int p = from; p < to; ++p) {
                const Value &v = value(p, col);
                if (v.isNull())
                    continue;
                // The first value that is not Null is taken as it is, and ties keep the earlier
                // one. With nothing but Null the result stays Null and prints empty.
                const int c = result.isNull() ? 0 : Value::compare(v, result);
                if (result.isNull() || (e.function == Element::Min ? c < 0 : c > 0))
                    result = v;
            }
        }
        summaries_.emplace(key, result);
        return result;
    }

    // Adds amounts exactly, integers exactly and reals as doubles, side by side, and decides at
    // the end which kind the total has. Null adds nothing; any other kind of value throws.
    Value sum(int col, int from, int to, const QString &name)
    {
        db::Money money;
        qint64 integer = 0;
        double real = 0;
        bool anyMoney = false, anyReal = false, overflow = false;
        for (int p = from; p < to; ++p) {
            const Value &v = value(p, col);
            switch (v.kind()) {
            case ValueKind::Null: break;
            case ValueKind::Money:
                anyMoney = true;
                try {
                    money += v.toMoney();
                } catch (const db::MoneyError &) {
                    // Noted here and reported after the loop, so that a later value of the wrong
                    // kind raises its own error first.
                    overflow = true;
                }
                break;
            case ValueKind::Integer:
                overflow = overflow || __builtin_add_overflow(integer, v.toInteger(), &integer);
                // Integers are added here too: this sum serves when reals are mixed in, or when
                // the exact integer sum overflows.
                real += double(v.toInteger());
                break;
            case ValueKind::Real:
                anyReal = true;
                real += v.toReal();
                break;
            default:
                throw Error(Error::Data,
                            QStringLiteral("No se puede sumar el campo \"%1\", que no es numérico").arg(name));
            }
        }
        if (anyMoney) {
            // `real` holds the integers as well as the reals, so one addition brings in both.
            // Amounts totalling 10,00 with an integer 3 and a real 0.5 give 13,50.
            if (anyReal || integer) {
                // A column without a declared type that mixes kinds: add in amounts.
                try {
                    money += db::Money::fromDouble(real);
                } catch (const db::MoneyError &) {
                    overflow = true;
                }
            }
            if (overflow)
                throw Error(Error::Data, QStringLiteral("La suma del campo \"%1\" se desborda").arg(name));
            return Value::money(money);
        }
        // An integer sum that overflowed is returned as a double, near enough but not exact,
        // whereas amounts that overflow throw.
        if (anyReal || overflow)
            return Value::real(real);
        // Nothing to add: a zero of the column's own kind, so that amounts print as 0,00.
        if (!integer && col >= 0 && d_.columns[size_t(col)].kind == ValueKind::Money)
            return Value::money(db::Money());
        if (!integer && col >= 0 && d_.columns[size_t(col)].kind == ValueKind::Real)
            return Value::real(0);
        return Value::integer(integer);
    }

    // Tests one condition on the row at pos. The literal is read according to the kind of the left
    // value, and one that cannot be read as that kind throws. Parameters are compared as text, so
    // "10" comes before "9" for them.
    bool holds(const Condition &c, int pos)
    {
        const Value left = c.onParameter ? Value::text(params_.value(c.name)) : value(pos, column(c.name));
        // A text of blanks counts as empty, like Null; an amount or number of zero does not.
        auto isEmpty = [&] {
            return left.isNull() || (left.kind() == ValueKind::Text && left.toText().trimmed().isEmpty());
        };
        if (c.op == Condition::Empty)
            return isEmpty();
        if (c.op == Condition::NotEmpty)
            return !isEmpty();
        int cmp = 0;
        const QString lit = c.value.trimmed();
        bool ok = true;
        switch (left.kind()) {
        case ValueKind::Null:
            // Null against a literal satisfies "not equal" and nothing else; against an empty
            // literal it counts as equal, so Eq, Le and Ge hold.
            if (!lit.isEmpty())
                return c.op == Condition::Ne;
            cmp = 0;
            break;
        case ValueKind::Text: cmp = QString::compare(left.toText().trimmed(), lit, Qt::CaseInsensitive); break;
        case ValueKind::Money: {
            // Compared as amounts rather than doubles, so that equality is exact.
            const auto m = db::Money::fromText(lit);
            ok = m.has_value();
            if (ok)
                cmp = left.toMoney() < *m ? -1 : (left.toMoney() > *m ? 1 : 0);
            break;
        }
        case ValueKind::Integer:
        case ValueKind::Real: {
            const double r = lit.toDouble(&ok);
            const double l = left.asDouble();
            cmp = l < r ? -1 : (l > r ? 1 : 0);
            break;
        }
        case ValueKind::Date:
        case ValueKind::DateTime: {
            QDate r = QDate::fromString(lit, Qt::ISODate);
            // Accepts 2024-03-05 as well as 05/03/2024.
            if (!r.isValid())
                r = QDate::fromString(lit, QStringLiteral("dd/MM/yyyy"));
            ok = r.isValid();
            cmp = Value::compare(left, Value::date(r));
            break;
        }
        case ValueKind::Logical: {
            const QString l = lit.toLower();
            bool yes;
            if (l == QLatin1String("0") || l == QLatin1String("false") || l == QLatin1String("no"))
                yes = false;
            else if (l == QLatin1String("-1") || l == QLatin1String("1") || l == QLatin1String("true")
                     || l == QLatin1String("sí") || l == QLatin1String("si"))
                yes = true;
            else
                ok = false, yes = false;
            // True ranks below false, in line with the -1 and 0 that yes/no values have as
            // numbers.
            cmp = left.toLogical() == yes ? 0 : (left.toLogical() ? -1 : 1);
            break;
        }
        }
        if (!ok)
            throw Error(Error::Data, QStringLiteral("Valor de comparación no válido para \"%1\": \"%2\"")
                                         .arg(c.name, c.value));
        switch (c.op) {
        case Condition::Eq: return cmp == 0;
        case Condition::Ne: return cmp != 0;
        case Condition::Lt: return cmp < 0;
        case Condition::Le: return cmp <= 0;
        case Condition::Gt: return cmp > 0;
        case Condition::Ge: return cmp >= 0;
        default: return false;
        }
    }

    // The conditions are alternatives: one that holds is enough, and an empty list suppresses
    // nothing. Those after the first that holds are not evaluated.
    bool suppressed(const std::vector<Condition> &list, int pos)
    {
        for (const Condition &c : list)
            if (holds(c, pos))
                return true;
        return false;
    }

    // The text an element shows for the row and page in ctx. Page numbers make sense here just
    // when ctx.pages is known; layoutBand() defers them otherwise.
    QString textOf(const Element &e, const Context &ctx)
    {
        switch (e.type) {
        case Element::Text: return e.text;
        case Element::Field: return formatValue(value(ctx.pos, column(e.name)), e.format);
        // A name that is not among the template's parameters gives an empty text.
        case Element::Parameter: return params_.value(e.name);
        case Element::Summary: return formatValue(summary(e, ctx.pos), e.format);
        case Element::Special:
            switch (e.special) {
            case Element::PrintDate:
                return formatValue(Value::date(printed_.date()),
                                   e.format.isEmpty() ? QStringLiteral("dd/mm/yyyy") : e.format);
            case Element::PrintTime:
                return text::formatTime(printed_.time(), e.format.isEmpty() ? text::kLongTime
                                                                            : QStringView(e.format));
            // Counts in sorted order from 1 across the whole report, not per group or page.
            case Element::RecordNumber: return ctx.pos < 0 ? QString() : QString::number(ctx.pos + 1);
            case Element::PageNumber: return QString::number(ctx.page);
            case Element::PageCount: return QString::number(ctx.pages);
            case Element::PageNofM:
                return QStringLiteral("Página %1 de %2").arg(ctx.page).arg(ctx.pages);
            }
            break;
        default: break;
        }
        return {};
    }

    // ---- text ---------------------------------------------------------------------------

    // Lines of `text` broken at blanks to fit `width`; words longer than a line are cut.
    std::vector<QString> wrap(const QString &text, const FontSpec &font, double width, size_t maxLines)
    {
        std::vector<QString> lines;
        QString s = text;
        s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        const QStringList paragraphs = s.split(QLatin1Char('\n'));
        for (const QString &par : paragraphs) {
            if (lines.size() >= maxLines)
                break;
            if (par.isEmpty()) {
                // An empty paragraph still takes a line, which keeps blank lines within an address
                // or a note.
                lines.emplace_back();
                continue;
            }
            qsizetype pos = 0;
            while (pos < par.size() && lines.size() < maxLines) {
                const QStringView rest = QStringView(par).mid(pos);
                qsizetype n = fonts_.fit(font, rest, width);
                if (n >= rest.size()) {
                    lines.push_back(rest.toString());
                    break;
                }
                // The search starts at the character just after the fitted prefix, so a word that
                // ends exactly at the edge stays. In "uno dos" with room for 3 characters the
                // blank at 3 is found, giving "uno" and then "dos".
                qsizetype brk = par.lastIndexOf(QLatin1Char(' '), pos + n);
                qsizetype next;
                if (brk > pos) {
                    next = brk;
                } else {
                    // No blank to break at: the word is cut where the width ends. At least one
                    // character is taken, or a box narrower than a letter would loop forever.
                    brk = pos + std::max<qsizetype>(n, 1);
                    next = brk;
                }
                QString line = par.mid(pos, brk - pos);
                while (line.endsWith(QLatin1Char(' ')))
                    line.chop(1);
                lines.push_back(line);
                pos = next;
                // Blanks at the break are dropped, so the next line starts with a word and
                // trailing blanks do not add an empty line.
                while (pos < par.size() && par[pos] == QLatin1Char(' '))
                    ++pos;
            }
        }
        // Callers can count on one line at least.
        if (lines.empty())
            lines.emplace_back();
        return lines;
    }

    // Records a text that its box does not show whole (`fit` lines of `lh` mm shown; 0: the
    // band's own height dropped some of them).
    void noteClipped(const Element &e, const QString &text, size_t fit, double lh)
    {
        if (QStringView(text).trimmed().isEmpty())
            return;
        // The text wrapped whole only when it is needed: a single line that fits (most
        // texts) is told by its width alone.
        std::optional<std::vector<QString>> wrapped;
        const auto all = [&]() -> const std::vector<QString> & {
            if (!wrapped)
                wrapped = wrap(text, e.font, e.width, SIZE_MAX);
            return *wrapped;
        };
        qsizetype breakAt = -1;
        for (qsizetype i = 0; i < text.size() && breakAt < 0; ++i)
            if (text[i] == QLatin1Char('\r') || text[i] == QLatin1Char('\n'))
                breakAt = i;
        // A break followed by nothing but blanks loses no visible text, so it does not count as a
        // further line.
        const bool moreLines = breakAt >= 0 && !QStringView(text).mid(breakAt).trimmed().isEmpty();
        const double lineWidth = fit == 1 ? fonts_.width(e.font, breakAt < 0 ? text : text.left(breakAt)) : 0;
        // Clipped when the band dropped lines, when a single line is too wide or has more after
        // it, when wrapping gives more lines than fit, or when one line is higher than the box. A
        // box for 2 lines of 4 mm with a text of 3 is listed as needing 12 mm.
        const bool cut = fit == 0 || (fit == 1 ? lineWidth > e.width + eps || moreLines : all().size() > fit)
            || lh > e.height + 0.01;
        if (!cut)
            return;
        QString element;
        switch (e.type) {
        case Element::Text: element = QStringLiteral("text"); break;
        case Element::Field: element = QStringLiteral("field ") + e.name; break;
        case Element::Parameter: element = QStringLiteral("parameter ") + e.name; break;
        case Element::Summary: element = QStringLiteral("summary ") + e.name; break;
        default: element = QStringLiteral("special"); break;
        }
        // Inserted after the test, so the set holds just what was really cut; the same text from
        // the same element on another row is not listed again.
        if (!clippedSeen_.insert({&e, text}).second)
            return;
        clipped_.push_back({element, text, e.width, e.height, fit == 1 ? lineWidth : e.width,
                            double(fit == 1 && !moreLines ? 1 : all().size()) * lh});
    }

    // A single line cut to the width.
    QString oneLine(const QString &text, const FontSpec &font, double width)
    {
        QString s = text;
        for (qsizetype i = 0; i < s.size(); ++i)
            if (s[i] == QLatin1Char('\r') || s[i] == QLatin1Char('\n')) {
                s.truncate(i);
                break;
            }
        s.replace(QLatin1Char('\t'), QLatin1Char(' '));
        return s.left(fonts_.fit(font, s, width));
    }

    TextItem textItem(const QString &line, const Element &e, double top)
    {
        TextItem item;
        item.font = e.font;
        item.color = e.color;
        item.text = line;
        item.width = fonts_.width(e.font, line);
        // Aligned by the width of this line, so wrapped lines are centred or set right one by one.
        item.x = aligned(e.x, e.width, item.width, e.align);
        item.baseline = top + fonts_.ascent(e.font);
        return item;
    }

    // For a box at 10 that is 50 wide and a text 20 wide: left gives 10, centre 25, right 40.
    static double aligned(double x, double boxWidth, double width, Align align)
    {
        switch (align) {
        case Align::Left: return x;
        case Align::Center: return x + (boxWidth - width) / 2;
        case Align::Right: return x + boxWidth - width;
        }
        return x;
    }

    // ---- bands --------------------------------------------------------------------------

    // Lays out a band for the row at ctx; elements that grow push down what lies below them.
    // std::nullopt when the band is suppressed.
    std::optional<Laid> layoutBand(const Band &b, const Context &ctx, bool allowGrow,
                                   std::optional<double> clip = std::nullopt)
    {
        // Returning nothing, rather than an empty band, is what lets callers leave no gap and no
        // label cell for a suppressed band.
        if (!b.present || b.suppressed || suppressed(b.suppressIf, ctx.pos))
            return std::nullopt;
        // An element on its way to its items: its broken lines, how much taller than its design it
        // became, and how far the ones above push it down.
        struct Placed {
            const Element *e;
            std::vector<QString> lines;
            double growth = 0;
            double shift = 0;
            bool deferred = false;
        };
        std::vector<Placed> placed;
        placed.reserve(b.elements.size());
        for (const Element &e : b.elements) {
            if (suppressed(e.suppressIf, ctx.pos))
                continue;
            Placed p{&e, {}, 0, 0, false};
            if (e.showsText()) {
                // While pages are being filled their number is unknown (ctx.pages is 0), so these
                // elements leave an empty placeholder that finish() fills in. Page headers and
                // footers are laid out with the count known and print directly.
                const bool deferred = e.type == Element::Special
                    && (e.special == Element::PageNumber || e.special == Element::PageCount
                        || e.special == Element::PageNofM)
                    && ctx.pages == 0;
                p.deferred = deferred;
                const QString s = deferred ? QString() : textOf(e, ctx);
                const double lh = fonts_.lineHeight(e.font);
                if (deferred) {
                    p.lines.emplace_back();
                } else if (e.grow && allowGrow) {
                    p.lines = wrap(s, e.font, e.width, SIZE_MAX);
                    // Three lines of 4 mm in a box of 5 mm grow it by 7; a text shorter than its
                    // box does not shrink it.
                    p.growth = std::max(0.0, double(p.lines.size()) * lh - e.height);
                } else {
                    // At least one line is shown however low the box. The 0.01 mm allowance lets a
                    // box designed for exactly two lines hold both.
                    const size_t fit = size_t(std::max(1.0, std::floor((e.height + 0.01) / lh)));
                    if (fit == 1)
                        p.lines.push_back(oneLine(s, e.font, e.width));
                    else
                        p.lines = wrap(s, e.font, e.width, fit);
                    noteClipped(e, s, fit, lh);
                }
            }
            placed.push_back(std::move(p));
        }

        // Push: a position y moves down by the growth of every growing element that ends
        // above it (with that element's own push).
        std::vector<std::pair<double, double>> pushes; // (designed bottom, total push below it)
        std::vector<size_t> growing;
        for (size_t i = 0; i < placed.size(); ++i)
            if (placed[i].growth > 0)
                growing.push_back(i);
        // From the top down, so that when an element's own push is asked for, those ending above
        // it are already in the list.
        std::sort(growing.begin(), growing.end(),
                  [&](size_t a, size_t b) { return placed[a].e->y < placed[b].e->y; });
        auto pushAt = [&](double y) {
            double push = 0;
            for (const auto &[bottom, total] : pushes)
                if (bottom <= y + eps)
                    push = std::max(push, total);
            return push;
        };
        for (size_t i : growing) {
            Placed &p = placed[i];
            p.shift = pushAt(p.e->y);
            pushes.emplace_back(p.e->y + p.e->height, p.shift + p.growth);
        }

        Laid laid;
        laid.height = b.height + pushAt(b.height);
        for (Placed &p : placed) {
            const Element &e = *p.e;
            // Growing elements got their shift in the pass above.
            if (!p.growth)
                p.shift = pushAt(e.y);
            switch (e.type) {
            case Element::Line: {
                LineItem l;
                // Each end is pushed by itself, so an upright line beside a growing text stretches
                // with it, while a level one below it just moves.
                l.line = QLineF(e.x, e.y + pushAt(e.y), e.x2, e.y2 + pushAt(e.y2));
                l.width = e.lineWidth;
                l.color = e.color;
                laid.items.emplace_back(l);
                break;
            }
            case Element::Box: {
                BoxItem box;
                // The top and bottom edges move separately too, so a frame designed around a
                // growing text still encloses it.
                const double top = e.y + pushAt(e.y);
                box.rect = QRectF(e.x, top, e.width, e.y + e.height + pushAt(e.y + e.height) - top);
                box.lineWidth = e.lineWidth;
                box.color = e.color;
                box.fill = e.fill;
                laid.items.emplace_back(box);
                break;
            }
            case Element::Picture: {
                PictureItem pic;
                // Pictures move down but keep their designed size.
                pic.rect = QRectF(e.x, e.y + p.shift, e.width, e.height);
                pic.image = picture(e);
                laid.items.emplace_back(pic);
                break;
            }
            default: {
                const double lh = fonts_.lineHeight(e.font);
                double top = e.y + p.shift;
                for (const QString &line : p.lines) {
                    // With a clip height, a line that would end below it is dropped together with
                    // those after it. This applies to text alone; other items keep their full
                    // size.
                    if (clip && top + lh > *clip + eps) {
                        if (!p.deferred)
                            noteClipped(e, textOf(e, ctx), 0, lh);
                        break;
                    }
                    // Blank lines take up height but need no item. A placeholder is kept although
                    // its text is still empty, since finish() must find it.
                    if (!line.isEmpty() || p.deferred) {
                        // Recorded before the item is added, while the list's size is still the
                        // index the item will get.
                        if (p.deferred)
                            laid.deferred.push_back({laid.items.size(), e.special, e.x, e.width, e.align});
                        laid.items.emplace_back(textItem(line, e, top));
                    }
                    top += lh;
                }
                break;
            }
            }
            // The band also reaches down to its lowest element, even one designed past the band's
            // own height.
            laid.height = std::max(laid.height, e.y + p.shift + e.height + p.growth);
        }
        if (clip)
            laid.height = std::min(laid.height, *clip);
        return laid;
    }

    // Decodes a picture once per element; its repetitions on all rows and pages share the image.
    // Data that cannot be decoded gives a null QImage, which is cached like any other.
    std::shared_ptr<const QImage> picture(const Element &e)
    {
        auto it = pictures_.find(&e);
        if (it != pictures_.end())
            return it->second;
        auto image = std::make_shared<const QImage>(QImage::fromData(e.image));
        pictures_.emplace(&e, image);
        return image;
    }

    // ---- blocks ---------------------------------------------------------------------------

    void add(std::vector<Block> &blocks, const Band &band, int pos, bool header = false)
    {
        auto laid = layoutBand(band, Context{pos}, true);
        if (!laid)
            return;
        Block b;
        b.laid = std::move(*laid);
        b.pos = pos;
        b.newPageBefore = band.newPageBefore;
        b.newPageAfter = band.newPageAfter;
        b.keepTogether = band.keepTogether;
        b.keepWithNext = header;
        blocks.push_back(std::move(b));
    }

    // Lists the report's bands in reading order: headers from the outer group inwards, details,
    // footers from the inner group outwards. With no rows just the report header and footer
    // remain, at position -1.
    std::vector<Block> buildBlocks()
    {
        std::vector<Block> blocks;
        const int n = int(order_.size());
        const size_t levels = t_.groups.size();
        add(blocks, t_.reportHeader, n ? 0 : -1);
        if (!blocks.empty())
            blocks.back().reportHeader = true;
        std::vector<size_t> groupStart(levels, 0);
        for (int p = 0; p < n; ++p) {
            size_t changed = levels;
            // The outermost group that starts at this row; the inner ones start with it because of
            // breaks(). With two groups, a change in the second alone gives 1, so the first stays
            // open.
            for (size_t l = 0; l < levels; ++l)
                if (start_[l][size_t(p)] == p) {
                    changed = l;
                    break;
                }
            // The groups that end are closed before the new ones open, and with the row before
            // this one, so that their footers show and total the finished instance.
            if (p > 0)
                for (size_t l = levels; l-- > changed;)
                    closeGroup(blocks, l, p - 1, groupStart[l]);
            for (size_t l = changed; l < levels; ++l) {
                // Index of the block the group will begin with: its header, or whatever comes next
                // if the header is suppressed.
                groupStart[l] = blocks.size();
                add(blocks, t_.groups[l].header, p, true);
            }
            add(blocks, t_.detail, p);
        }
        if (n > 0)
            for (size_t l = levels; l-- > 0;)
                closeGroup(blocks, l, n - 1, groupStart[l]);
        add(blocks, t_.reportFooter, n ? n - 1 : -1);
        return blocks;
    }

    void closeGroup(std::vector<Block> &blocks, size_t level, int pos, size_t first)
    {
        // The footer goes in first so that it belongs to what is kept together. The bounds test
        // covers a group whose bands were all suppressed, which has no block to mark.
        add(blocks, t_.groups[level].footer, pos);
        if (t_.groups[level].keepTogether && first < blocks.size())
            blocks[first].keepUntil = std::max(blocks[first].keepUntil, blocks.size() - 1);
    }

    // ---- pages ----------------------------------------------------------------------------

    double top() const { return t_.page.marginTop; }
    // Where the page footer starts and the body ends. The footer's space is held back on every
    // page, even where its conditions suppress it.
    double bottom() const
    {
        return t_.page.height - t_.page.marginBottom - (t_.pageFooter.present ? t_.pageFooter.height : 0);
    }
    // The page header's height: its design's, grown by the texts that grow in it (a long
    // subtitle takes the lines it needs), measured once on the first row.
    double headerHeight() const { return t_.pageHeader.present ? headerHeight_ : 0; }
    void measureHeader()
    {
        headerHeight_ = t_.pageHeader.height;
        // Laid out for its height alone; the items are dropped and finish() lays the header out
        // again for each page, cut to this height. A header that is suppressed here keeps its
        // designed height.
        if (auto laid = layoutBand(t_.pageHeader, Context{d_.rows.empty() ? -1 : 0}, true))
            headerHeight_ = std::max(headerHeight_, laid->height);
    }

    void newPage()
    {
        // A page that ended before its header had a place (a report header with a page
        // break after it) gets the header below what it holds.
        if (!pages_.empty() && page().headerY < 0)
            page().headerY = std::min(y_, bottom() - headerHeight());
        pages_.emplace_back();
        y_ = top();
    }
    PageState &page() { return pages_.back(); }

    // Gives the header its place at the current height and moves y_ below it; nothing is drawn
    // yet. Calling it again on the same page does nothing. On the first page the report header is
    // placed before the call, so the page header comes under it.
    void reserveHeader()
    {
        if (page().headerY < 0) {
            page().headerY = y_;
            y_ += headerHeight();
        }
    }

    void put(Laid &laid, int pos, double dy) { put(page(), laid, pos, dy); }
    // Moves the items of a band onto a page with the band's top at dy, adding the left margin, and
    // leaves `laid` empty. Headers and footers pass -1 for pos so as not to disturb the page's row
    // range.
    void put(PageState &p, Laid &laid, int pos, double dy)
    {
        // Must run before the items are appended: the page's current count is the offset that
        // turns band indexes into page indexes.
        for (const Deferred &d : laid.deferred)
            p.deferred.push_back({d.item + p.page.items.size(), d.kind, d.boxX + t_.page.marginLeft,
                                  d.boxWidth, d.align});
        for (Item &item : laid.items) {
            shift(item, t_.page.marginLeft, dy);
            p.page.items.push_back(std::move(item));
        }
        laid.items.clear();
        laid.deferred.clear();
        if (pos >= 0) {
            if (p.firstPos < 0)
                p.firstPos = pos;
            p.lastPos = pos;
        }
        p.content = true;
    }

    // The highest cut at or above `limit` that no text line or picture straddles.
    double findCut(const Laid &laid, double limit)
    {
        double cut = limit;
        // Repeats until nothing straddles, since raising the cut for one text may bring it into
        // another beside it. From 10, a text from 8 to 12 raises it to 8, and one from 6 to 9 then
        // raises it to 6. Lines and boxes are left out because split() can divide them.
        for (bool moved = true; moved;) {
            moved = false;
            for (const Item &item : laid.items) {
                if (std::holds_alternative<LineItem>(item) || std::holds_alternative<BoxItem>(item))
                    continue;
                const double t = itemTop(item, fonts_), b = itemBottom(item, fonts_);
                if (t < cut - eps && b > cut + eps) {
                    cut = t;
                    moved = true;
                }
            }
        }
        return cut;
    }

    // Splits `laid` at `cut`: what lies above stays, the rest moves up into the result.
    Laid split(Laid &laid, double cut)
    {
        Laid rest;
        std::vector<Item> keep;
        // New index of each item on its side of the cut, with SIZE_MAX for none; the deferred page
        // numbers are redirected through these.
        std::vector<size_t> keptIndex(laid.items.size(), SIZE_MAX), restIndex(laid.items.size(), SIZE_MAX);
        for (size_t i = 0; i < laid.items.size(); ++i) {
            Item &item = laid.items[i];
            const double t = itemTop(item, fonts_), b = itemBottom(item, fonts_);
            // A text or picture that still straddles the cut stays whole in the upper part; this
            // happens when place() has to force a cut.
            if (b <= cut + eps || (t < cut - eps && !std::holds_alternative<LineItem>(item)
                                   && !std::holds_alternative<BoxItem>(item))) {
                keptIndex[i] = keep.size();
                keep.push_back(std::move(item));
            } else if (t >= cut - eps) {
                shift(item, 0, -cut);
                restIndex[i] = rest.items.size();
                rest.items.push_back(std::move(item));
            } else if (auto *l = std::get_if<LineItem>(&item)) {
                // A line across the cut continues on the next page.
                const QLineF line = l->line;
                // A level line was settled by the two tests above, so the heights differ and the
                // division is sound. A line from 4 to 12 cut at 6 is divided at 0.25.
                const double f = (cut - line.y1()) / (line.y2() - line.y1());
                const QPointF mid = line.pointAt(f);
                LineItem a = *l, b2 = *l;
                // The upper piece goes from whichever end is higher to the cut, keeping the line's
                // direction.
                a.line = line.y1() < line.y2() ? QLineF(line.p1(), mid) : QLineF(mid, line.p2());
                b2.line = line.y1() < line.y2() ? QLineF(mid, line.p2()) : QLineF(line.p1(), mid);
                b2.line.translate(0, -cut);
                keep.emplace_back(a);
                rest.items.emplace_back(b2);
            } else {
                auto &box = std::get<BoxItem>(item);
                BoxItem a = box, b2 = box;
                // Both pieces are full boxes with the same outline and fill, the second starting
                // at the top of the rest.
                a.rect.setBottom(cut);
                b2.rect.setTop(cut);
                b2.rect.translate(0, -cut);
                keep.emplace_back(a);
                rest.items.emplace_back(b2);
            }
        }
        std::vector<Deferred> keptDeferred, restDeferred;
        for (const Deferred &d : laid.deferred) {
            if (keptIndex[d.item] != SIZE_MAX)
                keptDeferred.push_back({keptIndex[d.item], d.kind, d.boxX, d.boxWidth, d.align});
            else if (restIndex[d.item] != SIZE_MAX)
                restDeferred.push_back({restIndex[d.item], d.kind, d.boxX, d.boxWidth, d.align});
        }
        rest.deferred = std::move(restDeferred);
        rest.height = std::max(0.0, laid.height - cut);
        laid.items = std::move(keep);
        laid.deferred = std::move(keptDeferred);
        laid.height = cut;
        return rest;
    }

    // Puts a block at y_ and continues it over as many pages as it needs. The pieces carry the
    // same row position, so each page's header and footer can show that row.
    void place(Block &b)
    {
        Laid &laid = b.laid;
        for (;;) {
            const double room = bottom() - y_;
            if (laid.height <= room + eps) {
                put(laid, b.pos, y_);
                y_ += laid.height;
                return;
            }
            // Cut as low as the room allows without going through a line of text; a cut at the
            // very top means nothing fits here.
            double cut = findCut(laid, room);
            if (cut <= eps) {
                // A fresh page may have the room that this one lacks, so it is tried before a cut
                // is forced.
                if (page().content) {
                    newPage();
                    reserveHeader();
                    continue;
                }
                cut = room; // a single line taller than the page: cut through it
            }
            Laid rest = split(laid, cut);
            put(laid, b.pos, y_);
            laid = std::move(rest);
            newPage();
            reserveHeader();
        }
    }

    void paginate(std::vector<Block> blocks)
    {
        newPage();
        // The body height of a page that starts with its header: the most a block can hope for by
        // moving to a new page.
        const double body = bottom() - top() - headerHeight();
        bool pendingBreak = false;
        for (size_t i = 0; i < blocks.size(); ++i) {
            Block &b = blocks[i];
            // A break is skipped on a page that holds nothing yet, so consecutive breaks do not
            // produce blank pages.
            if ((pendingBreak || b.newPageBefore) && page().content)
                newPage();
            pendingBreak = false;
            // The report header goes first on the page; the page header then takes its place
            // below, when the next block arrives.
            if (!b.reportHeader)
                reserveHeader();
            if (b.keepUntil > i) {
                const double room = bottom() - y_;
                double total = 0;
                for (size_t j = i; j <= b.keepUntil; ++j)
                    total += blocks[j].laid.height;
                // The group moves to a new page if it fits there whole. One taller than the body
                // gains nothing by moving and begins here.
                if (total > room + eps && total <= body + eps && page().content) {
                    newPage();
                    reserveHeader();
                }
            }
            // A group header goes with what follows it.
            double need = b.laid.height;
            // Adds up the run of group headers and the first block after it. With 20 mm free,
            // headers of 8 and 6 and a detail of 10 need 24, so the outer header already goes to
            // the next page. A block that begins a page of its own ends the run.
            for (size_t j = i; blocks[j].keepWithNext && j + 1 < blocks.size()
                 && !blocks[j + 1].newPageBefore;)
                need += blocks[++j].laid.height;
            // What fits on a page is not begun at the foot of one; what is taller than a
            // page begins where it is and continues on the next.
            const double free = bottom() - y_;
            const double height = b.laid.height;
            // The second test matters when headers and what follows are together taller than a
            // page: the header by itself is still kept whole.
            if (page().content
                && ((need > free + eps && need <= body + eps)
                    || (b.keepTogether && height > free + eps && height <= body + eps))) {
                newPage();
                reserveHeader();
            }
            place(b);
            // Carried to the next block instead of breaking now, so a break after the last block
            // adds no empty page.
            pendingBreak = b.newPageAfter;
        }
        // Covers a report with no blocks, or with nothing but its report header: the page header
        // still gets its place.
        if (page().headerY < 0)
            reserveHeader();
    }

    void paginateLabels()
    {
        const Labels &l = *t_.labels;
        const int perPage = l.across * l.down;
        int cell = 0;
        newPage();
        reserveHeader();
        // Holds for the later pages too, because they also start with the header at the top
        // margin.
        const double gridTop = y_;
        for (int p = 0; p < int(order_.size()); ++p) {
            // Labels have a fixed size: texts do not grow, and lines below the label's height are
            // dropped.
            auto laid = layoutBand(t_.detail, Context{p}, false, l.height);
            if (!laid)
                continue;
            // Tested when there is a label to place, so a report that exactly fills its last page
            // does not add an empty one. Suppressed records were skipped above and use no cell.
            if (cell == perPage) {
                newPage();
                reserveHeader();
                cell = 0;
            }
            // Cells fill row by row: with 3 across, cell 4 is column 1 of row 1, both counted from
            // 0.
            const int col = cell % l.across, row = cell / l.across;
            const double x = col * (l.width + l.columnGap);
            for (Item &item : laid->items)
                shift(item, x, 0);
            // The stored box must move with the items, since finish() places the page number from
            // it again.
            for (Deferred &d : laid->deferred)
                d.boxX += x;
            put(*laid, p, gridTop + row * (l.height + l.rowGap));
            ++cell;
        }
    }

    // Adds headers and footers, fills in page numbers and hands over the pages. It has to come
    // after all pagination, because the page count is final just then.
    Document finish()
    {
        Document doc;
        doc.page = t_.page;
        doc.title = t_.name;
        doc.printed = printed_;
        const int count = int(pages_.size());
        int carried = -1; // a page without rows of its own shows the row before it
        for (int i = 0; i < count; ++i) {
            PageState &ps = pages_[size_t(i)];
            // The header shows the first row of its page. Setting the count here is what makes its
            // page numbers print directly instead of being deferred.
            Context ctx{ps.firstPos >= 0 ? ps.firstPos : carried, i + 1, count};
            if (auto laid = layoutBand(t_.pageHeader, ctx, true, headerHeight()))
                put(ps, *laid, -1, ps.headerY >= 0 ? ps.headerY : top());
            // The footer shows the last row of the page, so a group value in it can differ from
            // the one in the header.
            if (ps.lastPos >= 0)
                ctx.pos = ps.lastPos;
            carried = ctx.pos;
            if (auto laid = layoutBand(t_.pageFooter, ctx, false, t_.pageFooter.height))
                put(ps, *laid, -1, bottom());
            // What remains are the page numbers inside body bands, whose indexes put() made
            // relative to the page's items.
            for (const Deferred &d : ps.deferred) {
                auto &item = std::get<TextItem>(ps.page.items[d.item]);
                item.text = d.kind == Element::PageNumber ? QString::number(i + 1)
                    : d.kind == Element::PageCount
                        ? QString::number(count)
                        : QStringLiteral("Página %1 de %2").arg(i + 1).arg(count);
                // Centred and right-aligned numbers depend on the final text, so the width and
                // position are worked out again.
                item.width = fonts_.width(item.font, item.text);
                item.x = aligned(d.boxX, d.boxWidth, item.width, d.align);
                // Listed without an element, so the same page text in several places counts once.
                if (item.width > d.boxWidth + eps && clippedSeen_.insert({nullptr, item.text}).second)
                    clipped_.push_back({QStringLiteral("special"), item.text, d.boxWidth, 0, item.width, 0});
            }
            doc.pages.push_back(std::move(ps.page));
        }
        doc.table = std::move(table_);
        doc.clipped = std::move(clipped_);
        return doc;
    }

    // ---- table ----------------------------------------------------------------------------

    void buildTable()
    {
        struct Source {
            const Element *e;
            int col;
        };
        std::vector<Source> sources;
        QSet<int> seen;
        auto fromBand = [&](const Band &b) {
            if (!b.present || b.suppressed)
                return;
            std::vector<const Element *> fields;
            for (const Element &e : b.elements)
                if (e.type == Element::Field)
                    fields.push_back(&e);
            // Columns follow the position of the fields from left to right, not their order in the
            // template.
            std::stable_sort(fields.begin(), fields.end(), [](const Element *a, const Element *b) {
                return a->x < b->x;
            });
            for (const Element *e : fields) {
                const int col = column(e->name);
                // A column shown several times appears once, with the format and the suppression
                // conditions of its first field.
                if (!seen.contains(col)) {
                    seen.insert(col);
                    sources.push_back({e, col});
                }
            }
        };
        // Label reports print no group headers, so their fields stay out.
        if (!t_.labels)
            for (const Group &g : t_.groups)
                fromBand(g.header);
        fromBand(t_.detail);
        for (const Source &s : sources)
            table_.columns.push_back({d_.columns[size_t(s.col)].name, s.e->format});
        for (int p = 0; p < int(order_.size()); ++p) {
            // A suppressed detail leaves out the whole record, whereas a suppressed field, below,
            // leaves an empty cell and keeps the row aligned with the columns.
            if (!t_.detail.present || t_.detail.suppressed || suppressed(t_.detail.suppressIf, p))
                continue;
            std::vector<Value> row;
            row.reserve(sources.size());
            for (const Source &s : sources)
                row.push_back(suppressed(s.e->suppressIf, p) ? Value() : value(p, s.col));
            table_.rows.push_back(std::move(row));
        }
    }

    const Template &t_;
    const DataSet &d_;
    QDateTime printed_;
    const Fonts &fonts_;
    QHash<QString, int> columns_;
    QHash<QString, QString> params_;
    // Sorted position to index in DataSet::rows.
    std::vector<int> order_;
    // By group level and then by position: the first row of the group instance and the one past
    // its last. There is room for two levels, so a template must not have more groups.
    std::vector<int> start_[2], end_[2];
    std::map<std::pair<const Element *, int>, Value> summaries_;
    std::map<const Element *, std::shared_ptr<const QImage>> pictures_;
    std::vector<PageState> pages_;
    // Next free height on the current page, in millimetres from the top edge of the paper, not
    // from the margin.
    double y_ = 0;
    Table table_;
    std::vector<ClippedText> clipped_;
    double headerHeight_ = 0;
    std::set<std::pair<const Element *, QString>> clippedSeen_;
};

} // namespace

Document layoutReport(std::shared_ptr<const Template> tpl, std::shared_ptr<const DataSet> data,
                      const QDateTime &printed)
{
    // Layout works through plain references, so the pointers are handed to the document after
    // run() has finished. Neither may be null.
    Document doc = Layout(*tpl, *data, printed).run();
    doc.source = std::move(tpl);
    doc.data = std::move(data);
    return doc;
}

} // namespace report
