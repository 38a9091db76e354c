' A 5,000,000-iteration arithmetic loop.
Function Arith()
  Dim i, x
  x = 0
  For i = 1 To 5000000
    x = (x + i * 3) Mod 1000003
  Next
  Arith = x
End Function
