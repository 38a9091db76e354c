x = &HFF + &O17 + 1.5E-3 + .5 + #1/2/2000 10:30 PM# : y = "say ""hi""" & [odd name] _
  & vbCrLf' comment
Rem a remark
