200
Delay-Ms: 2000

install-11
