// Script text to tokens. Keywords are matched without regard to case;
// identifiers keep their spelling and a lower-case key; literals carry their
// value with the subtype the language gives them (Integer when a whole
// number fits 16 bits, Long for 32, Double beyond; "&H" numbers as 16- or
// 32-bit patterns). Comments and " _" line continuations are skipped. Every
// token keeps its line (counted from the start line) and character.
#pragma once

#include "vbscript/value.h"

#include <QString>

#include <vector>

namespace lum {

enum class TVbsTok : uint8_t {
    End,
    Newline,  // a line end; ':' is Colon
    Colon,
    Identifier,
    Literal,  // number, string, date
    LParen,
    RParen,
    Comma,
    Dot,
    Plus,
    Minus,
    Star,
    Slash,
    Backslash,
    Caret,
    Amp,
    Eq,
    Ne,
    Lt,
    Gt,
    Le,
    Ge,
    // Keywords.
    And,
    ByRef,
    ByVal,
    Call,
    Case,
    Class,
    Const,
    Dim,
    Do,
    Each,
    Else,
    ElseIf,
    Empty,
    End_,
    Eqv,
    Erase,
    Exit,
    False,
    For,
    Function,
    If,
    Imp,
    In,
    Is,
    Loop,
    Me,
    Mod,
    New,
    Next,
    Not,
    Nothing,
    Null,
    On,
    Option,
    Or,
    Preserve,
    Private,
    Property,
    Public,
    ReDim,
    Select,
    Set,
    Step,
    Stop,
    Sub,
    Then,
    To,
    True,
    Until,
    Wend,
    While,
    With,
    Xor,
};

struct TVbsToken {
    TVbsTok kind = TVbsTok::End;
    bool spaceBefore = false;  // blank between this token and the one before
    int line = 0;
    int character = 0;
    QString text;     // the spelling (identifiers: the name)
    QString key;      // identifiers and keywords: lower case
    TVbsValue value;  // literals
};

// A lexing error: the language's compile error number at a position.
struct TVbsSyntaxError {
    int number = 0;
    int line = 0;
    int character = 0;
    QString detail;  // replaces the number's text when set
};

constexpr int kVbsMaxIdentifier = 255;

// False with `error` filled when the text cannot be split into tokens.
bool VbsTokenize(const QString& text, int startLine, std::vector<TVbsToken>& tokens, TVbsSyntaxError& error);

// The keyword's spelling for messages ("Class"); empty for non-keywords.
QString VbsKeywordText(TVbsTok kind);

}  // namespace lum
