' Splitting 1 MB of text into lines and counting its words with InStr/Mid.
Function CountWords(text)
  Dim lines, line, p, q, n, w
  lines = Split(text, vbLf)
  n = 0
  For Each line In lines
    p = 1
    Do While p <= Len(line)
      q = InStr(p, line, " ")
      If q = 0 Then q = Len(line) + 1
      w = Mid(line, p, q - p)
      If Len(w) > 0 Then n = n + 1
      p = q + 1
    Loop
  Next
  CountWords = n
End Function
