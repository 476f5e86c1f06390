/* The terminal program's start runs .init and calls through .iplt (the
   processor's own string functions) long before anything else; lld puts
   them after all of .text, a 64 kB mapping of their own. Placed first,
   they stand beside the code laid out for the start
   (shell/quadrell_link_order.txt). */
SECTIONS {
  .init : { KEEP(*(SORT_NONE(.init))) }
  .fini : { KEEP(*(SORT_NONE(.fini))) }
  .iplt : { *(.iplt) }
} INSERT BEFORE .text;
