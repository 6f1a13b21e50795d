#error "the program reaches the platform only through the shell interface"
