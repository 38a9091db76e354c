// Readable failure messages for Qt strings in this test program.
#pragma once

#include <QByteArray>
#include <QString>

#include <ostream>

// Printable ASCII is written as is. A line feed becomes \n followed by a real line break, and any
// other byte becomes \x and two lowercase hex digits.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (char c : bytes) {
        // Masking with 0xF keeps each table index in 0 to 15, even where char is signed and the
        // byte is above 0x7F.
        if (c >= 0x20 && c < 0x7F)
            *os << c;
        else if (c == '\n')
            *os << "\\n\n";
        else
            *os << "\\x" << "0123456789abcdef"[(c >> 4) & 0xF] << "0123456789abcdef"[c & 0xF];
    }
    *os << '"';
}

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
