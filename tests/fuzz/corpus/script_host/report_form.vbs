Dim rows
Function InitializeReport()
  QReport1.CheckSQLParam = True
  Detail1Label.Caption = "Rows"
  Detail1Label.Font.Color = "clRed"
  Detail1Label.setbounds 10, 20
  Set Detail1Label.Parent = TitleBand1
  Query1.SQL.add "ORDER BY id"
  Set p = Query1.Params.parambyname("cat")
  p.Value = 2
  InitializeReport = True
End Function
Sub Main()
  Set f = getinstance("frmLumOkCancel")
  Set e = f.getinstance("Edit")
  Set e.Parent = f
  e.OnEnterEvent = "Run"
  e.script = Script
  If f.showmodal = 1 Then showmessage e.Text
  Set f = Nothing
  x = e.Text
End Sub
Sub Run()
  Set l = Owner.comp_Detail1Label
  Detail1Label.Free
  rows = rows + 1
End Sub
