// Short names of the single registers inside CSpectrumCore's instruction handlers, so that the
// handler code reads like the instruction tables. Included only by the instruction set's sources.
#pragma once

#define rB BC.b.hi
#define rC BC.b.lo
#define rD DE.b.hi
#define rE DE.b.lo
#define rH HL.b.hi
#define rL HL.b.lo
