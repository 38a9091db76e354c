Function F()
  On Error Resume Next
  x = 1 / 0
  F = Err.Number & Err.Description
  Err.Clear
  Err.Raise vbObjectError + 5, "src", "desc"
  Host.Fail
  If 1 / 0 Then F = F & "in"
  For i = 1 To "x" : F = F & i : Next
  F = F & Err.Number
End Function
