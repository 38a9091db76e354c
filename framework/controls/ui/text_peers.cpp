// Peers of the text controls: edit, memo, combo box and date-time picker.
#include "framework/controls/combo_box.h"
#include "framework/controls/date_time_picker.h"
#include "framework/controls/memo.h"
#include "framework/controls/ui/control_peer.h"
#include "framework/controls/ui/standard_peers.h"
#include "framework/format/format_settings.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTimer>

#include <climits>

namespace lum {

namespace {

// ---- edit

class TEditPeer : public TControlPeer {
public:
    TEditPeer(TCustomEdit* edit, QLineEdit* widget) : TControlPeer(edit, widget), line_(widget)
    {
        // textEdited is emitted for user edits only, not for setText, so SyncState's own writes
        // never come back here as user edits; the new text goes to the model with the current
        // selection.
        QObject::connect(widget, &QLineEdit::textEdited, this, [this] {
            FromUser([this] {
                if (auto* e = Edit())
                    e->UserEdited(line_->text(), SelStartOf(), line_->selectionLength());
            });
        });
        // Start and length both come from the line: with no selection the start is the caret and
        // the length 0, so a caret after the third character reports (3, 0).
        auto selected = [this] {
            if (auto* e = Edit(); e && !Syncing())
                e->UserSelected(SelStartOf(), line_->selectionLength());
        };
        // Both signals feed one handler, because a caret move without any selection changes
        // SelStart too.
        QObject::connect(widget, &QLineEdit::selectionChanged, this, selected);
        QObject::connect(widget, &QLineEdit::cursorPositionChanged, this, selected);
    }

    // Factory bound to TCustomEdit by RegisterTextPeers, which is what makes the static_cast hold;
    // the line edit is created as a child of parent.
    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        return new TEditPeer(static_cast<TCustomEdit*>(control), new QLineEdit(parent));
    }

    // A mouse click keeps the caret where it landed; for keyboard and other focus reasons
    // AutoSelect chooses between selecting all and clearing the selection.
    void FocusedBy(Qt::FocusReason reason) override
    {
        TCustomEdit* e = Edit();
        if (!e || reason == Qt::MouseFocusReason)
            return;
        // After the line's own focus handling, which selects all on Tab.
        const bool all = e->AutoSelect();
        // The zero-delay single shot runs after the focus event has been handled, so it overrides
        // the line's own select-all on Tab; with line_ as context the call is dropped if the
        // widget is deleted first.
        QTimer::singleShot(0, line_, [line = line_, all] {
            if (all)
                line->selectAll();
            else
                line->deselect();
        });
    }

protected:
    // Writes the edit's state into the line under a signal blocker, so none of these setters reach
    // the handlers above; text and selection are only written when they differ, which keeps the
    // caret still on unrelated changes.
    void SyncState() override
    {
        TCustomEdit* e = Edit();
        const QSignalBlocker block(line_);
        // MaxLength 0 or below means no limit: 0 becomes INT_MAX, while 10 stays 10.
        line_->setMaxLength(e->MaxLength() > 0 ? e->MaxLength() : INT_MAX);
        line_->setReadOnly(e->ReadOnly());
        // Any non-null PasswordChar switches on Qt's password echo; the character itself is not
        // handed to the widget.
        line_->setEchoMode(e->PasswordChar().isNull() ? QLineEdit::Normal : QLineEdit::Password);
        if (line_->text() != e->Text())
            line_->setText(e->Text());
        // A length of 0 is a bare caret, placed with setCursorPosition; SelStart 4 with SelLength
        // 2 selects characters 4 and 5.
        if (SelStartOf() != e->SelStart() || line_->selectionLength() != e->SelLength()) {
            if (e->SelLength() > 0)
                line_->setSelection(e->SelStart(), e->SelLength());
            else
                line_->setCursorPosition(e->SelStart());
        }
    }

private:
    TCustomEdit* Edit() const { return static_cast<TCustomEdit*>(Control()); }
    // QLineEdit's selectionStart is -1 when nothing is selected, so the caret position is used
    // then.
    int SelStartOf() const { return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition(); }

    QLineEdit* line_;
};

// ---- memo

class TMemoPeer : public TControlPeer {
public:
    // Unlike the line's textEdited, textChanged also fires for programmatic changes; only the
    // signal blocker in SyncState keeps the model's own writes from being reported as user edits.
    TMemoPeer(TCustomMemo* memo, QPlainTextEdit* widget) : TControlPeer(memo, widget), text_(widget)
    {
        QObject::connect(widget, &QPlainTextEdit::textChanged, this, [this] {
            FromUser([this] {
                if (auto* m = Memo()) {
                    const auto [start, length] = Selection();
                    m->UserEdited(text_->toPlainText(), start, length);
                }
            });
        });
        // Selection and caret moves are reported only while Syncing() is false, the same as for
        // the edit.
        auto selected = [this] {
            if (auto* m = Memo(); m && !Syncing()) {
                const auto [start, length] = Selection();
                m->UserSelected(start, length);
            }
        };
        QObject::connect(widget, &QPlainTextEdit::selectionChanged, this, selected);
        QObject::connect(widget, &QPlainTextEdit::cursorPositionChanged, this, selected);
    }

    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        return new TMemoPeer(static_cast<TCustomMemo*>(control), new QPlainTextEdit(parent));
    }

protected:
    void SyncState() override
    {
        TCustomMemo* m = Memo();
        const QSignalBlocker block(text_);
        text_->setReadOnly(m->ReadOnly());
        // With WantTabs off, Tab moves the focus instead of inserting a tab character.
        text_->setTabChangesFocus(!m->WantTabs());
        text_->setLineWrapMode(m->WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        // A bar shows as needed only when ScrollBars names its direction or ssBoth; any other
        // value keeps it off.
        const TScrollStyle bars = m->ScrollBars();
        text_->setHorizontalScrollBarPolicy(bars == ssHorizontal || bars == ssBoth ? Qt::ScrollBarAsNeeded
                                                                                   : Qt::ScrollBarAlwaysOff);
        text_->setVerticalScrollBarPolicy(bars == ssVertical || bars == ssBoth ? Qt::ScrollBarAsNeeded
                                                                               : Qt::ScrollBarAlwaysOff);
        if (text_->toPlainText() != m->Text())
            text_->setPlainText(m->Text());
        // setPlainText resets the caret, so after a text change this comparison usually rewrites
        // the selection; the cursor moves to SelStart and then KeepAnchor extends it, so SelStart
        // 2 with SelLength 3 selects positions 2 to 5.
        const auto [start, length] = Selection();
        if (start != m->SelStart() || length != m->SelLength()) {
            QTextCursor cursor = text_->textCursor();
            cursor.setPosition(m->SelStart());
            cursor.setPosition(m->SelStart() + m->SelLength(), QTextCursor::KeepAnchor);
            text_->setTextCursor(cursor);
        }
    }

private:
    TCustomMemo* Memo() const { return static_cast<TCustomMemo*>(Control()); }
    // Returns start and length rather than anchor and position, so a selection dragged backwards
    // still reports its lower end; with no selection the length is 0.
    std::pair<int, int> Selection() const
    {
        const QTextCursor cursor = text_->textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
    }

    QPlainTextEdit* text_;
};

// ---- combo box

// Tells before its list opens, so OnDropDown can fill the items first.
class TComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Called just before the list opens, so items added by the callback are already in the list
    // that appears; when empty, the popup opens as usual.
    std::function<void()> beforePopup;
    void showPopup() override
    {
        if (beforePopup)
            beforePopup();
        QComboBox::showPopup();
    }
};

class TComboPeer : public TControlPeer {
public:
    TComboPeer(TCustomComboBox* combo, TComboWidget* widget) : TControlPeer(combo, widget), combo_(widget)
    {
        // NoInsert stops Enter in the editable line from adding the typed text as a new item, so
        // the items stay those of the model.
        widget->setInsertPolicy(QComboBox::NoInsert);
        // activated is emitted only when the user picks an item, not for setCurrentIndex, so the
        // model hears only the user's choices.
        QObject::connect(widget, &QComboBox::activated, this, [this](int index) {
            FromUser([this, index] {
                if (auto* c = Combo())
                    c->UserSelected(index);
            });
        });
        // Runs through FromUser like the other user actions, and does so before
        // QComboBox::showPopup, so a DropDown that refills Items happens first.
        widget->beforePopup = [this] {
            FromUser([this] {
                if (auto* c = Combo())
                    c->DropDown();
            });
        };
    }

    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        return new TComboPeer(static_cast<TCustomComboBox*>(control), new TComboWidget(parent));
    }

protected:
    // The combo is editable only for csDropDown; switching to editable creates a new line edit, so
    // its textEdited is connected right after each such switch, and WidgetsChanged is called
    // whenever editability flips.
    void SyncState() override
    {
        TCustomComboBox* c = Combo();
        const QSignalBlocker block(combo_);
        const bool editable = c->Style() == csDropDown;
        if (combo_->isEditable() != editable) {
            combo_->setEditable(editable);
            if (QLineEdit* line = combo_->lineEdit()) {
                line->setCompleter(nullptr);  // the list offers no completions of its own
                QObject::connect(line, &QLineEdit::textEdited, this, [this](const QString& text) {
                    FromUser([this, text] {
                        if (auto* cb = Combo())
                            cb->UserTyped(text);
                    });
                });
            }
            WidgetsChanged();
        }
        // Items are compared one by one and replaced only on a difference, because clear resets
        // the current index; two equal three-item lists leave the widget untouched.
        const QStringList items = c->Items()->ToStringList();
        bool same = combo_->count() == items.size();
        for (int i = 0; same && i < items.size(); ++i)
            same = combo_->itemText(i) == items[i];
        if (!same) {
            combo_->clear();
            combo_->addItems(items);
        }
        combo_->setMaxVisibleItems(c->DropDownCount());
        // Set after the items so the index refers to the new list; -1 leaves no item current.
        if (combo_->currentIndex() != c->ItemIndex())
            combo_->setCurrentIndex(c->ItemIndex());
        // The combo's blocker does not cover its child line edit, hence a second blocker; the line
        // shows the model's Text even when it matches no item.
        if (QLineEdit* line = combo_->lineEdit(); line && line->text() != c->Text()) {
            const QSignalBlocker blockLine(line);
            line->setText(c->Text());
        }
    }

private:
    TCustomComboBox* Combo() const { return static_cast<TCustomComboBox*>(Control()); }

    TComboWidget* combo_;
};

// ---- date-time picker

// A date or time format of the program's settings in Qt's tokens: "m"
// after an hour and "n" are minutes, "m" elsewhere the month, "AMPM" the
// day half; "/" and ":" are the settings' separators.
QString QtDateTimeFormat(const QString& format, const TFormatSettings& settings)
{
    QString out;
    // Set when the last letter run was an hour and cleared by any other letter run; it decides
    // whether m is minutes or the month.
    bool afterHour = false;
    // Reads the format in runs of one letter regardless of case, so "ddMM" is a run of 2 d and a
    // run of 2 m; each run becomes a Qt token clamped to the lengths Qt knows.
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lower = c.toLower();
        qsizetype run = 1;
        while (i + run < format.size() && format[i + run].toLower() == lower)
            ++run;
        // A quoted stretch is copied as a Qt literal with inner single quotes doubled; an unclosed
        // quote takes the rest of the format.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = format.indexOf(c, i + 1);
            const QString literal = format.mid(i + 1, end < 0 ? -1 : end - i - 1);
            out += QLatin1Char('\'') + QString(literal).replace(QLatin1Char('\''), QStringLiteral("''")) +
                QLatin1Char('\'');
            i = end < 0 ? format.size() : end + 1;
            continue;
        }
        // Checked before the single letters, which would otherwise read a, m and p one by one.
        if (format.mid(i, 4).compare(QStringLiteral("ampm"), Qt::CaseInsensitive) == 0) {
            out += QStringLiteral("AP");
            i += 4;
            continue;
        }
        // Keeps the case of its first letter: "AM/PM" gives AP, "am/pm" gives ap.
        if (format.mid(i, 5).compare(QStringLiteral("am/pm"), Qt::CaseInsensitive) == 0) {
            out += format[i].isUpper() ? QStringLiteral("AP") : QStringLiteral("ap");
            i += 5;
            continue;
        }
        // "ddddd" is clamped to dddd, "y" becomes yy and "yyy" yyyy, any run of z becomes zzz; "/"
        // and ":" become the settings' separators quoted, any other letter is quoted so Qt cannot
        // take it as a token, and other characters pass as they are.
        if (lower == QLatin1Char('d'))
            out += QString(qMin<qsizetype>(run, 4), QLatin1Char('d'));
        else if (lower == QLatin1Char('m'))
            out += afterHour ? QString(qMin<qsizetype>(run, 2), QLatin1Char('m'))
                             : QString(qMin<qsizetype>(run, 4), QLatin1Char('M'));
        else if (lower == QLatin1Char('n'))
            out += QString(qMin<qsizetype>(run, 2), QLatin1Char('m'));
        else if (lower == QLatin1Char('y'))
            out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        else if (lower == QLatin1Char('h'))
            out += QString(qMin<qsizetype>(run, 2), QLatin1Char('h'));
        else if (lower == QLatin1Char('s'))
            out += QString(qMin<qsizetype>(run, 2), QLatin1Char('s'));
        else if (lower == QLatin1Char('z'))
            out += QStringLiteral("zzz");
        else if (c == QLatin1Char('/'))
            out += QLatin1Char('\'') + QString(settings.dateSeparator) + QLatin1Char('\'');
        else if (c == QLatin1Char(':'))
            out += QLatin1Char('\'') + QString(settings.timeSeparator) + QLatin1Char('\'');
        else if (c.isLetter())
            out += QLatin1Char('\'') + QString(run, c) + QLatin1Char('\'');
        else
            out += QString(run, c);
        // Only letters clear afterHour, so separators and spaces leave it set: with ':' as the
        // time separator "h:mm" gives h':'mm with minutes, while in "hh dd mm" the dd clears it
        // and mm is the month.
        if (lower == QLatin1Char('h'))
            afterHour = true;
        else if (c.isLetter())
            afterHour = false;
        // Quotes and the am/pm forms advance by their own length above; every other case advances
        // by the whole run.
        i += run;
    }
    return out;
}

// The picker counts in universal time, so no local clock change can make
// a time of day disappear.
QDateTime ToWidgetDateTime(TDateTime value)
{
    // The fields are rebuilt as a UTC value to match the widget's UTC time spec, so no local
    // offset is added on the way in.
    int y, m, d, h, n, s, z;
    DecodeDate(value, y, m, d);
    DecodeTime(value, h, n, s, z);
    return QDateTime(QDate(y, m, d), QTime(h, n, s, z), Qt::UTC);
}

// The time of day becomes milliseconds since midnight over kMSecsPerDay, so 12:00:00.000 gives 43
// 200 000 over it; ComposeDateTime joins that to the date.
TDateTime FromWidgetDateTime(const QDateTime& value)
{
    const QTime t = value.time();
    return ComposeDateTime(FromQDate(value.date()),
                           (((t.hour() * 60.0 + t.minute()) * 60.0 + t.second()) * 1000.0 + t.msec()) / kMSecsPerDay);
}

class TDateTimePeer : public TControlPeer {
public:
    // The widget counts in UTC like ToWidgetDateTime and FromWidgetDateTime; each value change is
    // reported through FromUser.
    TDateTimePeer(TDateTimePicker* picker, QDateTimeEdit* widget) : TControlPeer(picker, widget), edit_(widget)
    {
        widget->setTimeSpec(Qt::UTC);
        widget->setMinimumDate(QDate(100, 1, 1));  // the earliest a date edit shows
        widget->setMaximumDate(QDate(9999, 12, 31));
        QObject::connect(widget, &QDateTimeEdit::dateTimeChanged, this, [this](const QDateTime& value) {
            FromUser([this, value] {
                TDateTimePicker* p = Picker();
                if (!p)
                    return;
                // Each kind edits its own part and keeps the other.
                const TDateTime shown = FromWidgetDateTime(value);
                p->UserChanged(p->Kind() == dtkDateTime   ? shown
                                   : p->Kind() == dtkDate ? ComposeDateTime(shown, p->DateTime())
                                                          : ComposeDateTime(p->DateTime(), shown));
            });
        });
    }

    static TControlPeer* Make(TWinControl* control, QWidget* parent)
    {
        return new TDateTimePeer(static_cast<TDateTimePicker*>(control), new QDateTimeEdit(parent));
    }

protected:
    // The display format comes from the settings: the chosen date format plus the long time format
    // for dtkDateTime, the date format alone for dtkDate, the long time format alone for dtkTime;
    // each setter runs only when its value differs.
    void SyncState() override
    {
        TDateTimePicker* p = Picker();
        const QSignalBlocker block(edit_);
        const TFormatSettings& settings = FormatSettings();
        // True for dtkDate and dtkDateTime; these also get the calendar popup.
        const bool date = p->Kind() != dtkTime;
        const QString dateFormat = p->DateFormat() == dfLong ? settings.longDateFormat : settings.shortDateFormat;
        const QString format =
            QtDateTimeFormat(p->Kind() == dtkDateTime ? dateFormat + QLatin1Char(' ') + settings.longTimeFormat
                                 : date               ? dateFormat
                                                      : settings.longTimeFormat,
                             settings);
        if (edit_->displayFormat() != format)
            edit_->setDisplayFormat(format);
        if (edit_->calendarPopup() != date)
            edit_->setCalendarPopup(date);
        const QDateTime value = ToWidgetDateTime(p->DateTime());
        if (edit_->dateTime() != value)
            edit_->setDateTime(value);
    }

private:
    TDateTimePicker* Picker() const { return static_cast<TDateTimePicker*>(Control()); }

    QDateTimeEdit* edit_;
};

}  // namespace

// Binds each factory to its model class; the static_casts in the Make functions rely on this
// pairing.
void RegisterTextPeers()
{
    RegisterPeerClass(TCustomEdit::StaticClass(), &TEditPeer::Make);
    RegisterPeerClass(TCustomMemo::StaticClass(), &TMemoPeer::Make);
    RegisterPeerClass(TCustomComboBox::StaticClass(), &TComboPeer::Make);
    RegisterPeerClass(TDateTimePicker::StaticClass(), &TDateTimePeer::Make);
}

}  // namespace lum
