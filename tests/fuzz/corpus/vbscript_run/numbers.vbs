Function F(n)
  F = CInt(2.5) + CLng("12") + CDbl("1.5") * CSng(2) + CCur(1.23456) + (7 \ 2) + (7 Mod 3) + 2 ^ 10
  F = F & (True And 3) & (Null Or True) & (6 Xor 3) & Round(2.675, 2) & Int(-2.5) & Fix(-2.5) & Abs(-3) & Sgn(-2)
  F = F & DateAdd("m", 1, #1/31/2000#) & DateDiff("d", #1/1/2000#, #3/1/2000#) & DatePart("ww", #1/2/2000#)
  F = F & TypeName(F) & VarType(Array()) & IsNumeric("1.5") & IsDate("1/2/2000") & Rnd(-1)
End Function
