/*
 * Sorts a page's cells by rounded Y into three places: kept_ for lines still open, a temporary
 * file for lines that a text further down has closed, and late_ for texts that arrive at or above
 * the last spilled line. TakeLines reads the file back in order, merges late_ into it, then
 * appends kept_ and empties everything.
 */
#include "export/html_table_lines.h"

#include "export/export_positions.h"
#include "framework/core/exceptions.h"
#include "framework/system/temp_file.h"

#include <QDataStream>
#include <QFile>

#include <cmath>

namespace lum {

THtmlTableLines::THtmlTableLines() = default;

THtmlTableLines::~THtmlTableLines() = default;

void THtmlTableLines::Add(double y, double x, QByteArray markup)
{
    const double key = PositionKey(y);
    if (std::isnan(key))
        return;
    ++texts_;
    std::map<double, TLine>* lines = &kept_;
    if (spilled_ && key <= lastSpilled_)
        lines = &late_;
    else
        SpillAbove(key);  // every line above this text is complete
    auto [it, isNew] = lines->try_emplace(key);
    if (isNew)
        it->second.firstY = y;
    it->second.cells.push_back({x, std::move(markup)});
}

void THtmlTableLines::SpillAbove(double key)
{
    // Every kept line with a smaller key lies above the new text and goes to the file; the text's
    // own line and those below it stay.
    auto end = kept_.lower_bound(key);
    if (end == kept_.begin())
        return;
    if (!spill_) {
        // The temporary file is made only when a first line must go out, so a page whose texts
        // share one line never creates it.
        spill_ = std::make_unique<TTempFile>(QStringLiteral("QRHTM"));
        spillData_ = std::make_unique<QDataStream>(spill_->Device());
    }
    QDataStream& out = *spillData_;
    for (auto it = kept_.begin(); it != end; ++it) {
        // Each record is the key, the first Y and the cell count, then each cell's X and markup;
        // ReadSpilled reads them back in the same order.
        out << it->first << it->second.firstY << static_cast<quint32>(it->second.cells.size());
        for (const THtmlTableCell& cell : it->second.cells)
            out << cell.x << cell.markup;
        lastSpilled_ = it->first;
    }
    if (out.status() != QDataStream::Ok)
        throw EWriteError(QStringLiteral("Cannot write the temporary file %1: %2")
                              .arg(spill_->FileName(), spill_->Device()->errorString()));
    spilled_ = true;
    kept_.erase(kept_.begin(), end);
}

void THtmlTableLines::ReadSpilled(const std::function<void(double key, TLine&& line)>& each)
{
    if (!spilled_)
        return;
    QFile* file = spill_->Device();
    if (!file->seek(0))
        throw EReadError(
            QStringLiteral("Cannot read the temporary file %1: %2").arg(spill_->FileName(), file->errorString()));
    QDataStream in(file);
    while (!in.atEnd()) {
        double key = 0;
        TLine line;
        quint32 count = 0;
        in >> key >> line.firstY >> count;
        line.cells.resize(count);
        for (THtmlTableCell& cell : line.cells)
            in >> cell.x >> cell.markup;
        if (in.status() != QDataStream::Ok)
            throw EReadError(QStringLiteral("The temporary file %1 cannot be read back").arg(spill_->FileName()));
        each(key, std::move(line));
    }
}

void THtmlTableLines::TakeLines(const std::function<void(double, const std::vector<THtmlTableCell>&)>& line)
{
    // The spilled lines and the late ones, both in Y order, merged: a late
    // text joins the spilled line of its Y after the texts that were there
    // first, and that line keeps its first Y.
    auto late = late_.begin();
    ReadSpilled([&](double key, TLine&& spilled) {
        // Late lines above the spilled key come out before it, which keeps the whole sequence in Y
        // order.
        for (; late != late_.end() && late->first < key; ++late)
            line(late->second.firstY, late->second.cells);
        if (late != late_.end() && late->first == key) {
            spilled.cells.insert(spilled.cells.end(), std::make_move_iterator(late->second.cells.begin()),
                                 std::make_move_iterator(late->second.cells.end()));
            ++late;
        }
        line(spilled.firstY, spilled.cells);
    });
    for (; late != late_.end(); ++late)
        line(late->second.firstY, late->second.cells);
    for (const auto& [key, kept] : kept_)
        line(kept.firstY, kept.cells);
    Clear();
}

void THtmlTableLines::Clear()
{
    kept_.clear();
    late_.clear();
    spillData_.reset();
    spill_.reset();
    lastSpilled_ = 0;
    spilled_ = false;
    texts_ = 0;
}

}  // namespace lum
