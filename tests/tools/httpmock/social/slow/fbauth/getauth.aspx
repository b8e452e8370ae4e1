200
Delay-Ms: 2000

-1
