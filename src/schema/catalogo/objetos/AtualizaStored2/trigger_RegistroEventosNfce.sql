CREATE TRIGGER trigger_RegistroEventosNfce ON EVENTOS_NFCE
FOR INSERT, UPDATE
AS
BEGIN
  SET NOCOUNT ON

  -- Voiding statuses mark the number 'I', cancelling ones mark it 'C'; any other keeps REGISTRO.
  UPDATE EVENTOS_NFCE
     SET REGISTRO = CASE
                      WHEN CSTAT IN ( '102' , '110' , '206' , '301' , '303' ) THEN 'I'
                      ELSE 'C'
                    END
   WHERE CSTAT IN ( '102' , '110' , '206' , '301' , '303' , '101' , '135' , '136' , '151' , '218' )
     AND EXISTS ( SELECT 1
                    FROM inserted i
                   WHERE i.CODVND = EVENTOS_NFCE.CODVND
                     AND i.NUMERO = EVENTOS_NFCE.NUMERO
                     AND i.SERIE = EVENTOS_NFCE.SERIE
                     AND i.DATAHORA = EVENTOS_NFCE.DATAHORA )
     -- Rows already marked are left alone, so the update never feeds itself.
     AND REGISTRO <> CASE
                       WHEN CSTAT IN ( '102' , '110' , '206' , '301' , '303' ) THEN 'I'
                       ELSE 'C'
                     END

  -- A voided number leaves no fiscal output record behind in the sale's branch.
  DELETE FROM FC_REGS
   WHERE EXISTS ( SELECT 1
                    FROM EVENTOS_NFCE ev
                   INNER JOIN VENDA v
                      ON v.CODIGO = ev.CODVND
                   WHERE ev.CODVND IN ( SELECT CODVND FROM inserted )
                     AND ev.CSTAT IN ( '102' , '110' , '206' , '301' , '303' )
                     AND FC_REGS.NUMERO = ev.NUMERO
                     AND RTRIM( FC_REGS.SERIE ) = CAST( ev.SERIE AS varchar( 3 ) )
                     AND FC_REGS.CODFIL = v.CODFIL )
END
