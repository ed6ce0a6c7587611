#pragma once
// What a register window decides about the fingerprint scanner of the operator's PC: the Digent
// device values that the scanner set-up accepts and the size of the raw picture file a Digent
// capture writes. The plain register window's rules are these defaults; the window's policy
// (users::RegisterPolicy) implements the interface and the site's window overrides them.
namespace users {

class ScannerRules {
public:
    virtual ~ScannerRules() = default;

    // The Digent device information values (a, b) that the probe accepts: a 5 or 6, b 7, 128 or
    // 141 (the site's window: b 7 or 128).
    virtual bool acceptsDigent(int a, int b) const { return (a == 5 || a == 6) && (b == 7 || b == 128 || b == 141); }

    // The bytes a Digent capture writes to its raw picture file Image/<card>-NN.DAT: the 89,600
    // pixel bytes (the site's window: the whole buffer of 89,601 bytes). Both read alike.
    virtual int digentRawFileBytes() const { return 280 * 320; }
};

} // namespace users
