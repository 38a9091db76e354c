' Building 100,000 strings and joining them.
Function Build()
  Dim a(), i
  ReDim a(99999)
  For i = 0 To 99999
    a(i) = "item" & i
  Next
  Build = Len(Join(a, ","))
End Function
