Class Foo
  Public Property Get P : P = Me : End Property
End Class
Set x = New Foo
