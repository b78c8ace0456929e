/* The Arduino Mega 2560 as both the player and the program see it: each fact
 * of the board once. */
#ifndef MEGA2560_H
#define MEGA2560_H

/* A flash page, as the bootloader erases and writes it. */
#define MEGA_PAGE_BYTES 256UL
/* The bootloader's erase counter stops here (its APP_END): nothing burnt
 * through it may reach this address. */
#define MEGA_APP_END 0x3C000UL

/* Interrupt vectors: 57 of 4 bytes each from address 0. */
#define MEGA_VECTORS 57
#define MEGA_VECTOR_BYTES 4

#endif
