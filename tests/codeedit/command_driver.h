// Runs the editor's commands from a byte string, as the fuzz target and the
// random-sequence tests do, and checks what must hold after every command:
// the text has a line, the caret and the selection ends lie within their
// limits, marks sit on existing lines, and every line's stored highlighter
// state equals a fresh scan.
#pragma once

#include "codeedit/custom_edit.h"
#include "codeedit/edit_clipboard.h"
#include "codeedit/sql_highlighter.h"
#include "codeedit/vbs_highlighter.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace lum::test {

// What is wrong with the editor's state; empty when nothing is.
inline QString EditorInvariantError(const TceCustomEdit& edit)
{
    const int count = edit.LineCount();
    if (count < 1)
        return QStringLiteral("no line");
    const int maxX = edit.MaxLeftChar() + 1;
    auto inside = [&](TPoint p) { return p.Y >= 1 && p.Y <= count && p.X >= 1 && p.X <= maxX; };
    if (!inside(edit.CaretXY()))
        return QStringLiteral("caret (%1, %2) outside").arg(edit.CaretX()).arg(edit.CaretY());
    if (!inside(edit.BlockBegin()) || !inside(edit.BlockEnd()))
        return QStringLiteral("selection (%1, %2)-(%3, %4) outside")
            .arg(edit.BlockBegin().X)
            .arg(edit.BlockBegin().Y)
            .arg(edit.BlockEnd().X)
            .arg(edit.BlockEnd().Y);
    auto& marks = const_cast<TceCustomEdit&>(edit).Marks();
    for (int i = 0; i < marks.Count(); ++i)
        if (marks.Items(i)->Line() < 1 || marks.Items(i)->Line() > count)
            return QStringLiteral("mark on line %1 of %2").arg(marks.Items(i)->Line()).arg(count);
    for (int n = 0; n < 10; ++n) {
        const TMark* b = edit.Bookmark(n);
        bool listed = b == nullptr;
        for (int i = 0; i < marks.Count() && !listed; ++i)
            listed = marks.Items(i) == b;
        if (!listed)
            return QStringLiteral("bookmark %1 is not a mark").arg(n);
    }
    if (TceCustomHighLighter* hl = edit.HighLighter()) {
        hl->ResetRange();
        TceRange state = hl->GetRange();
        const TceEditList* lines = edit.EditList();
        for (int i = 0; i < count; ++i) {
            if (lines->Range(i) != state)
                return QStringLiteral("line %1 starts in state %2, a scan says %3")
                    .arg(i + 1)
                    .arg(lines->Range(i))
                    .arg(state);
            state = hl->ScanRange(lines->Get(i), i, state);
        }
    }
    return {};
}

// An editor with a small text, driven by bytes. Each step takes one byte
// for the command (one of the 89, a typed character, or a switch of mode
// or ReadOnly) and more for its data.
class TCommandDriver {
public:
    TCommandDriver(const uint8_t* data, size_t size) : data_(data), size_(size)
    {
        edit_.Reset(new TceCustomEdit(nullptr));
        edit_->SetCellMetrics(std::make_shared<TceFixedCellMetrics>(8, 16));
        clipboard_ = std::make_shared<TceMemoryClipboard>();
        edit_->SetClipboard(clipboard_);
        static const char* const texts[] = {
            "",
            "Sub Main\r\n    Dim x\r\n    x = \"a\" ' note\r\nEnd Sub",
            "select a, b\r\n  from t /* open\r\n  still */ where a = 'x'\r\n\r\n   (b)",
            "a\tb\r\n\r\n        indented\r\n    less\r\n(x[y]{z})",
        };
        const uint8_t setup = Next();
        edit_->SetText(QString::fromLatin1(texts[setup % 4]));
        if (setup & 4)
            highlighter_.Reset(new TlbVbsSyn(nullptr));
        else if (setup & 8)
            highlighter_.Reset(new TwmSQLSyn(nullptr));
        if (highlighter_)
            edit_->SetHighLighter(highlighter_.Get());
        edit_->SetMaxUndo(setup & 16 ? 1000 : 10);
        edit_->SetTabWidth(setup & 32 ? 4 : 8);
        // The defaults with some switched (those that only paint stay).
        static const TceEditorOption toggled[] = {ceoAutoIndent,  ceoDragDropEditing, ceoDropFiles, ceoHalfPageScroll,
                                                  ceoNoSelection, ceoScrollPastEol,   ceoSmartTabs};
        TceEditorOptions options = edit_->Options();
        const uint8_t flags = Next();
        for (int bit = 0; bit < 7; ++bit) {
            if (!(flags & (1u << bit)))
                continue;
            if (options.Contains(toggled[bit]))
                options.Exclude(toggled[bit]);
            else
                options.Include(toggled[bit]);
        }
        edit_->SetOptions(options);
    }

    TceCustomEdit& Edit() { return *edit_; }
    bool AtEnd() const { return pos_ >= size_; }

    // Runs one step; false at the end of the bytes.
    bool Step()
    {
        if (AtEnd())
            return false;
        const TIdentMap& commands = EditorCommandIdents();
        const uint8_t pick = Next();
        if (pick < commands.size()) {
            const auto command = static_cast<TceEditorCommand>(commands[pick].value);
            TPoint target{Next() % 40 + 1, Next() % 12 + 1};
            edit_->CommandProcessor(command, QChar(),
                                    command == ecGotoXY || command == ecSelGotoXY ? &target : nullptr);
        } else if (pick < 200) {
            static const char16_t chars[] = {u'a', u'b', u' ',  u'(',  u')',      u'{',      u'"', u'\'',
                                             u'/', u'*', u'\t', u'\r', u'\u00e9', u'\u20ac', u'1', u'_'};
            edit_->CommandProcessor(ecChar, QChar(chars[pick % 16]), nullptr);
        } else if (pick < 210) {
            edit_->CommandProcessor(static_cast<TceEditorCommand>(ecNormalSelect + pick % 3), QChar(), nullptr);
        } else if (pick < 215) {
            edit_->SetReadOnly(!edit_->ReadOnly());
        } else if (pick < 220) {
            clipboard_->SetAsText(QStringLiteral("pasted\r\n  text"));
        } else if (pick < 230) {
            edit_->SetCaretXY({Next() % 40 + 1, Next() % 12 + 1});
        } else {
            edit_->SetBlockBegin({Next() % 40 + 1, Next() % 12 + 1});
            edit_->SetBlockEnd({Next() % 40 + 1, Next() % 12 + 1});
        }
        return true;
    }

private:
    uint8_t Next() { return pos_ < size_ ? data_[pos_++] : 0; }

    const uint8_t* data_;
    size_t size_;
    size_t pos_ = 0;
    TOwned<TceCustomEdit> edit_;
    TOwned<TceCustomHighLighter> highlighter_;
    std::shared_ptr<TceMemoryClipboard> clipboard_;
};

}  // namespace lum::test
