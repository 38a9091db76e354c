Function Main()
  Caption = Caption & "!"
  Host.Value = Host.Value + Twice(21)
  Set o = Host
  Main = o.Value & Value & TypeName(o) & (o Is Host)
  For Each x In Host : Next
End Function
