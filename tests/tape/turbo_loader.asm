; A turbo loader for the tape tests: reads blocks from the EAR bit of port 0xFE at a speed the
; ROM cannot (pilot 1000, syncs 300, bits of 2 x 400 or 2 x 800 T-states), each followed by an
; XOR checksum byte. Runs a table of loads with a pause of work between them (multi-load).
; Assembled at BASE (pasmo --equ BASE=0x8000):
;   BASE + 0xF10 (PARAMS): count, then per block: destination (2 bytes), length (2 bytes)
;   BASE + 0xF00 + i (RESULTS): 0 loaded, 1 checksum error, 2 signal lost inside the block
;   BASE + 0xF08 (DONE) = 0xAA when the table is done; the stack lies below BASE
        org BASE
PARAMS  equ BASE + 0x0F10
RESULTS equ BASE + 0x0F00
DONE    equ BASE + 0x0F08
PILOTMIN equ 14          ; edge-loop counts (45 T-states each): pilot about 21, sync about 6
BITMID  equ 24           ; both pulses of a bit: zero about 16, one about 34

start:  di
        ld sp,BASE - 0x0200
        ld hl,PARAMS
        ld b,(hl)
        inc hl
        ld iy,RESULTS
next:   push bc
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        push de
        pop ix
        ld e,(hl)
        inc hl
        ld d,(hl)
        inc hl
        push hl
        call load
        pop hl
        ld (iy+0),a
        inc iy
        ld bc,8000       ; the program's own work between loads, port untouched
delay:  dec bc
        ld a,b
        or c
        jr nz,delay
        pop bc
        djnz next
        ld a,0xAA
        ld (DONE),a
spin:   jr spin

; IX destination, DE length. A = result.
load:   in a,(0xFE)
        and 0x40
        ld c,a
restart: ld h,32         ; pilot pulses wanted before the sync counts
pilot:  call edge
        jr c,restart     ; silence: keep waiting for a pilot
        ld a,b
        cp PILOTMIN
        jr c,restart
        dec h
        jr nz,pilot
tone:   call edge
        jr c,restart
        ld a,b
        cp PILOTMIN
        jr nc,tone       ; still pilot
        call edge        ; the second sync pulse
        jr c,lost
        ld l,0
bytes:  ld a,d
        or e
        jr z,check
        call readbyte
        jr c,lost
        ld (ix+0),a
        xor l
        ld l,a
        inc ix
        dec de
        jr bytes
check:  call readbyte
        jr c,lost
        xor l
        ret z
        ld a,1
        ret
lost:   ld a,2
        ret

; A = the next byte, MSB first; carry when the signal is lost.
readbyte:
        push hl
        ld h,1           ; marker bit: out after eight bits
rbit:   call edge
        jr c,rblost
        ld l,b
        call edge
        jr c,rblost
        ld a,l
        add a,b
        cp BITMID        ; carry for a zero
        ccf
        rl h
        jr nc,rbit
        ld a,h
        pop hl
        or a
        ret
rblost: pop hl
        scf
        ret

; B = loop counts until the EAR level differs from C; C = the new level. Carry on a timeout.
edge:   ld b,0
e1:     inc b
        jr z,etime
        in a,(0xFE)
        and 0x40
        cp c
        jr z,e1
        ld c,a
        or a
        ret
etime:  scf
        ret
