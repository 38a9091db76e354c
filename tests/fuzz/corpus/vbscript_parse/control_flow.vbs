Function F()
  x = 5
  If x > 3 Then
    F = "big"
  ElseIf x > 1 Then F = "mid"
  Else
    F = "small"
  End If
  Select Case x
  Case 1, 2: F = F & "low"
  Case Else: F = F & "other"
  End Select
  For i = 10 To 1 Step -3 : F = F & i : Next
  For Each y In Array(1, "a", 2.5) : F = F & y : Next
  Do While i < 3 : i = i + 1 : Loop
  Do : i = i + 1 : Loop Until i > 5
  While i < 9 : i = i + 2 : Wend
  With Host : .Value = .Value + 1 : End With
End Function
