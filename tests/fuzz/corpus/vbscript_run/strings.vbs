Function F(n, s)
  t = String(n, "a") & Space(2) & Replace("aXbXc", "X", s) & Mid("abcdef", 2, 3) & LCase("AB") & StrReverse("abc")
  t = t & InStr(1, "ABC", "b", 1) & InStrRev("abcabc", "c") & Left(t, 2) & Right(t, 2) & Trim("  a ")
  F = t & Len(t) & Asc("A") & Chr(66) & Hex(255) & Oct(8) & FormatNumber(1234.5) & FormatDateTime(Now, 2)
End Function
