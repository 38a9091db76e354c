' 1,000,000 property reads and writes on a host object.
Function Props()
  Dim i
  For i = 1 To 1000000
    Obj.Value = Obj.Value + 1
  Next
  Props = Obj.Value
End Function
