Function Run(n)
  If n <= 0 Then Run = 0 Else Run = n + Run(n - 1)
End Function
x = Run(50)
Function F(n)
  F = F(n + 1)
End Function
