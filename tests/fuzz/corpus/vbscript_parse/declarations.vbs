Option Explicit
Dim a, b(3), c(), d(1, 2)
Const k = -5, s = "text", t = True
Private p
Public Sub S(ByVal x, ByRef y, z())
  ReDim Preserve c(2)
  Erase b
  On Error Resume Next
  Call S(1, 2, c)
  On Error GoTo 0
  Exit Sub
End Sub
