Function Main(n, s)
  Dim a()
  ReDim a(n)
  For i = 0 To n : a(i) = s & i : Next
  Main = Join(a, ",") & UBound(Split("a b c"))
End Function
