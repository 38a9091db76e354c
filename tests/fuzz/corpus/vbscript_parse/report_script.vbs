
Dim rows, started
rows = 0
started = "yes"

Function CountRow()
  rows = rows + 1
  CountRow = rows
End Function

Function Twice(ByVal x)
  x = x * 2
  Twice = x
End Function

Sub Bump(n)
  n = n + 1
End Sub

Function ByRefAndByVal()
  Dim a, b
  a = 1 : b = 5
  Bump a
  Bump (a)
  Call Bump(a)
  Twice b
  ByRefAndByVal = a & "," & b
End Function

Function ArrayItemByRef()
  Dim arr(2)
  arr(1) = 10
  Bump arr(1)
  ArrayItemByRef = arr(1)
End Function

Function SafeDivide(a, b)
  On Error Resume Next
  SafeDivide = a / b
  If Err.Number <> 0 Then SafeDivide = "Error " & Err.Number & ": " & Err.Description
End Function

Sub Raiser(n)
  Err.Raise n, "Lumeno", "Custom failure"
  rows = -100
End Sub

Function CatchFromCallee()
  On Error Resume Next
  Dim s
  s = "a"
  Raiser vbObjectError + 5
  s = s & "b"
  CatchFromCallee = s & "|" & (Err.Number - vbObjectError) & "|" & Err.Source & "|" & Err.Description
End Function

Function ErrClears()
  On Error Resume Next
  x = 1 / 0
  n = Err.Number
  Err.Clear
  ErrClears = n & "," & Err.Number
End Function

Function Grow(n)
  Dim a()
  ReDim a(1)
  a(0) = "x" : a(1) = "y"
  ReDim Preserve a(n)
  a(n) = "z"
  Grow = Join(a, ",") & "|" & UBound(a)
End Function

Function WithHost()
  With Host
    .Value = .Value + 5
    WithHost = .Value
  End With
End Function

Function GlobalMembers()
  Caption = "New"
  GlobalMembers = Caption & "," & Owner.Caption & "," & Width & "," & Left("abc", 1) & "," & Title
End Function

Function Reenter()
  Reenter = Host.CallBack(21)
End Function

Function Describe(a, b, c)
  Describe = TypeName(a) & ":" & a & "," & TypeName(b) & ":" & b & "," & TypeName(c)
End Function
