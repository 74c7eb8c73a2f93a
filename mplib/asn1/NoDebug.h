/* Forced into every asn1c run-time source: its debug hook is a function whose arguments are
   still evaluated when debugging is off, and one of them (ber_tlv_tag_string) writes a static
   buffer, so two threads coding messages at once raced. As a macro its arguments vanish. */
#define ASN_DEBUG(...) \
    do {               \
    } while (0)
