// Ends one expansion pass over the view tables by forgetting the pass's primitive macros, so the
// next pass can define them anew. No include guard: every pass ends with it.
#undef MP_VIEW_IMPL
#undef MP_BASE
#undef MP_FIELD_AS
#undef MP_VALUE_AS
#undef MP_WIRE
#undef MP_END
