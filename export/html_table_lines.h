// The lines of one page of the HTML table, in Y order, without holding the
// page: the table's columns are known only when the page ends, so a line is
// spilled to a temporary file as soon as a text further down starts, and the
// page is read back from there when it is written. A text that comes back
// above a spilled line (the page footer, printed last at the paper's foot)
// is kept aside and merged into its place when the page is read back.
#pragma once

#include <QByteArray>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QDataStream;

namespace lum {

class TTempFile;

struct THtmlTableCell {
    double x = 0;
    QByteArray markup;  // the cell's content as written
};

class THtmlTableLines {
public:
    THtmlTableLines();
    ~THtmlTableLines();
    THtmlTableLines(const THtmlTableLines&) = delete;
    THtmlTableLines& operator=(const THtmlTableLines&) = delete;

    // A text at y joins the line its position rounds to (PositionKey).
    // Not-a-number lies on no line and is not kept.
    void Add(double y, double x, QByteArray markup);
    bool Empty() const { return texts_ == 0; }
    // Each line in Y order: the exact Y of its first text and its cells in
    // the order they came. Then the store is empty again.
    void TakeLines(const std::function<void(double firstY, const std::vector<THtmlTableCell>& cells)>& line);
    void Clear();

private:
    struct TLine {
        double firstY = 0;
        std::vector<THtmlTableCell> cells;
    };
    void SpillAbove(double key);
    void ReadSpilled(const std::function<void(double key, TLine&& line)>& each);

    // Lines below every spilled one, not complete yet.
    std::map<double, TLine> kept_;
    // Texts that came back above the last spilled line, by line.
    std::map<double, TLine> late_;
    std::unique_ptr<TTempFile> spill_;
    std::unique_ptr<QDataStream> spillData_;
    double lastSpilled_ = 0;
    bool spilled_ = false;
    qint64 texts_ = 0;
};

}  // namespace lum
