Foo(1, 2)
